// GError to SDK exception.
#include "runtime/transport/gigevision/araviserror.h"

#include <arv.h>

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {

// Holds one Aravis error at a time and frees it exactly once, in Check or in the destructor.
AravisError::~AravisError() {
    if (m_error != nullptr) g_error_free(m_error);
}

void AravisError::Check(const std::string& context) {
    if (m_error == nullptr) return;
    std::string message = m_error->message != nullptr ? m_error->message : "unknown error";
    // The text is copied first, because freeing the error frees its message.
    g_error_free(m_error);
    m_error = nullptr;
    ORV_SDK_THROW(RuntimeException, context + ": " + message);
}

}  // namespace OrvSdk::GigEVision
