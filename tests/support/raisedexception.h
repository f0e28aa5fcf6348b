// The exception that a call raises, for tests that check what it carries.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace OrvTest {

// The exception of type Exception that the call raises; empty when it raises none. An
// exception of another type passes through, so that the test fails with it.
template <typename Exception, typename Call>
std::optional<Exception> RaisedBy(Call&& call) {
    try {
        call();
    } catch (const Exception& exception) {
        return exception;
    }
    return std::nullopt;
}

// The what() text of that exception; "<no exception>" when the call raises none.
template <typename Exception, typename Call>
std::string TextRaisedBy(Call&& call) {
    const std::optional<Exception> raised = RaisedBy<Exception>(std::forward<Call>(call));
    return raised ? std::string(raised->what()) : std::string("<no exception>");
}

}  // namespace OrvTest
