// The SDK's exception types. No OS calls.
#include <GenICam/GenericException.h>

#include <utility>

namespace GenICam {

// Holds what an SDK exception reports: its description, kind and source position. The public-style
// constructor without a kind delegates to the other with "GenericException", and the text
// accessors return pointers that are good only while the exception object lives.
GenericException::GenericException(std::string description, const char* sourceFile, unsigned int sourceLine)
    : GenericException("GenericException", std::move(description), sourceFile, sourceLine) {}

// The kind is kept as a bare pointer, so it must outlive the exception, as a string literal does.
// A null sourceFile becomes empty text.
GenericException::GenericException(const char* kind, std::string description, const char* sourceFile,
                                   unsigned int sourceLine)
    : m_description(std::move(description)),
      m_kind(kind),
      m_sourceFile(sourceFile ? sourceFile : ""),
      m_sourceLine(sourceLine) {}

const char* GenericException::what() const noexcept { return m_description.c_str(); }
const char* GenericException::GetDescription() const noexcept { return m_description.c_str(); }
const char* GenericException::GetKind() const noexcept { return m_kind; }
const char* GenericException::GetSourceFileName() const noexcept { return m_sourceFile.c_str(); }
unsigned int GenericException::GetSourceLine() const noexcept { return m_sourceLine; }

}  // namespace GenICam
