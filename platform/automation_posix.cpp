/*
 * The session does nothing here, and initialised_ keeps its false.
 */
#include "platform/automation.h"

namespace toravell {

AutomationSession::AutomationSession() = default;
AutomationSession::~AutomationSession() = default;

}  // namespace toravell
