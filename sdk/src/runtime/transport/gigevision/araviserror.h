// Aravis reports failures as a GError; every one becomes an SDK exception with its message.
#pragma once

#include <string>

#include "runtime/transport/gigevision/aravisdeclarations.h"

namespace OrvSdk::GigEVision {

// The error slot of one Aravis call: pass Slot() as its GError** argument, then Check().
class AravisError {
public:
    AravisError() = default;
    ~AravisError();
    AravisError(const AravisError&) = delete;
    AravisError& operator=(const AravisError&) = delete;

    GError** Slot() { return &m_error; }
    bool IsSet() const { return m_error != nullptr; }
    // Raises a RuntimeException "<context>: <Aravis's message>" when the call failed, and
    // frees the error either way.
    void Check(const std::string& context);

private:
    GError* m_error = nullptr;
};

}  // namespace OrvSdk::GigEVision
