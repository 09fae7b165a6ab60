/*
 * Enters COM for the session's life, and leaves it only if entering succeeded, S_FALSE included.
 */
#include <objbase.h>

#include "platform/automation.h"

namespace toravell {

AutomationSession::AutomationSession() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

AutomationSession::~AutomationSession() {
    if (initialised_) CoUninitialize();
}

}  // namespace toravell
