/*
 * Without COM the factory is empty; calling it throws std::bad_function_call.
 */
#include "platform/automation/automation.h"

namespace toravell {

AutomationSession::AutomationSession() = default;
AutomationSession::~AutomationSession() = default;

AutomationFactory systemAutomationFactory() { return {}; }

}  // namespace toravell
