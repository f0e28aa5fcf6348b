// The SDK's exceptions: every failure of an SDK call is a GenericException or derived from it.
#pragma once

#include <exception>
#include <string>

#include <GenICam/GCString.h>

namespace GenICam {

// what() is the description alone, the text callers hand on to users; the kind and the
// raising source position are kept for diagnostics through the getters.
class GenericException : public std::exception {
public:
    GenericException(std::string description, const char* sourceFile, unsigned int sourceLine);
    const char* what() const noexcept override;
    const char* GetDescription() const noexcept;
    // The exception's class name without namespace, e.g. "AccessException".
    const char* GetKind() const noexcept;
    const char* GetSourceFileName() const noexcept;
    unsigned int GetSourceLine() const noexcept;

protected:
    GenericException(const char* kind, std::string description, const char* sourceFile, unsigned int sourceLine);

private:
    std::string m_description;
    const char* m_kind;  // a string literal
    std::string m_sourceFile;
    unsigned int m_sourceLine;
};

#define ORV_GENICAM_EXCEPTION_KIND(Name)                                                 \
    class Name : public GenericException {                                               \
    public:                                                                              \
        Name(std::string description, const char* sourceFile, unsigned int sourceLine)   \
            : GenericException(#Name, std::move(description), sourceFile, sourceLine) {} \
    };

// A feature or entry is not accessible (not present, not writable now).
ORV_GENICAM_EXCEPTION_KIND(AccessException)
// A value outside the feature's range or off its increment.
ORV_GENICAM_EXCEPTION_KIND(OutOfRangeException)
ORV_GENICAM_EXCEPTION_KIND(InvalidArgumentException)
// A call that makes no sense in the object's state or for its kind.
ORV_GENICAM_EXCEPTION_KIND(LogicalErrorException)
ORV_GENICAM_EXCEPTION_KIND(RuntimeException)
ORV_GENICAM_EXCEPTION_KIND(TimeoutException)

#undef ORV_GENICAM_EXCEPTION_KIND

}  // namespace GenICam

// Raises an SDK exception of the given kind with this source position.
#define ORV_SDK_THROW(Kind, description) throw ::GenICam::Kind((description), __FILE__, __LINE__)
