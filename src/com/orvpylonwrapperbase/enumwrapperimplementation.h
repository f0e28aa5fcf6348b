// The enumeration parameter objects: one class template for every enumeration interface and
// camera family, driven by a data type per class (the list in enumwrapperclasses.h, expanded
// for each family by enumwrappersgige.h and enumwrappers1394.h), and its extension by
// HasValue and IsSettable for the five interfaces that have them.
//
// A data type gives:
//   Interface     the public interface, e.g. TriggerModesWrapper
//   SdkNumber     the family's enumeration type of the feature, e.g. Basler_GigECamera::TriggerModeEnums
//   kClassName    the class name in error locations, e.g. "TriggerModeWrapperGigE"
//   kSourceFile   the file its error locations name, the family's (sourcefiles.h)
//   kTranslation  how library values become the family's SDK numbers (below)
//   kTable        the translation table, for the mapped and converted kinds
//   kFamily       the family's name in refusals, e.g. L"Basler GigE"
// The library's values and the SDK numbers are both small enumerations; the translations
// are fixed tables, so the operations work on numbers and allocate nothing unless they fail.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include <GenApi/Nodes.h>

#include "com/orvpylonwrapperbase/valuewrapperimplementations.h"
#include "orvpylonwrapper3x/enumwrappers.h"

namespace Orvane::Parameters {

enum class Translation {
    Direct,     // the library's value is the family's SDK number; the SDK refuses what it lacks
    Mapped,     // a table; PutValue refuses the values the table marks and the numbers it lacks
    Converted,  // a table applied by the class's static Convert; numbers it lacks are refused
};

inline constexpr wchar_t kUnknownCase[] = L"unknown case";

// A library value that a family does not support. The refusal text is the subject followed
// by "is not supported by" and the family; a refusal without subject begins with "is".
struct Refused {
    constexpr Refused() = default;
    constexpr explicit Refused(const wchar_t* subjectText) : subject(subjectText) {}
    const wchar_t* subject = L"";
};

std::wstring RefusalText(const wchar_t* subject, const wchar_t* family);

template <typename Vocabulary, typename SdkNumber>
struct TranslationRow {
    constexpr TranslationRow(Vocabulary libraryValue, SdkNumber number)
        : value(libraryValue), sdkNumber(number), refusal(nullptr) {}
    constexpr TranslationRow(Vocabulary libraryValue, Refused refused)
        : value(libraryValue), sdkNumber(), refusal(refused.subject) {}

    Vocabulary value;
    SdkNumber sdkNumber;     // meaningless where refused
    const wchar_t* refusal;  // null where supported
};

template <typename Vocabulary, typename SdkNumber>
class TranslationTable {
public:
    using Row = TranslationRow<Vocabulary, SdkNumber>;

    template <std::size_t Count>
    constexpr explicit TranslationTable(const Row (&rows)[Count]) : m_begin(rows), m_end(rows + Count) {}

    // The row of a library value, refused or not; null when the table lacks it.
    const Row* Find(Vocabulary value) const {
        for (const Row* row = m_begin; row != m_end; ++row)
            if (row->value == value) return row;
        return nullptr;
    }
    // The supported row that writes this SDK number; null when none does.
    const Row* FindSdkNumber(SdkNumber number) const {
        for (const Row* row = m_begin; row != m_end; ++row)
            if (row->refusal == nullptr && row->sdkNumber == number) return row;
        return nullptr;
    }

private:
    const Row* m_begin;
    const Row* m_end;
};

// The base of the per-class data types: the types that follow from interface and numbering.
template <typename InterfaceType, typename SdkNumberType, Translation Kind>
struct EnumerationData {
    using Interface = InterfaceType;
    using Vocabulary = decltype(std::declval<Interface&>().GetValue());
    using SdkNumber = SdkNumberType;
    using Table = TranslationTable<Vocabulary, SdkNumber>;
    static constexpr Translation kTranslation = Kind;
};

// The node of an enumeration class: the feature member in the family's numbering.
template <typename Data>
using EnumerationNode = GenApi::IEnumerationT<typename Data::SdkNumber>;

// Access tests, GetValue and PutValue of every enumeration class.
template <typename Data>
class EnumerationWrapperImplementation : public NodeParameter<typename Data::Interface, EnumerationNode<Data>, Data> {
public:
    using Vocabulary = typename Data::Vocabulary;
    using SdkNumber = typename Data::SdkNumber;
    using Node = EnumerationNode<Data>;

    explicit EnumerationWrapperImplementation(Node* node) : NodeParameter<typename Data::Interface, Node, Data>(node) {}

    Vocabulary GetValue() override {
        const SdkNumber current = Diagnostics::GuardSdkCall(ORV_SITE_IN(Data::kSourceFile, kGetValue.text),
                                                            [this] { return (*this->m_node)(); });
        if constexpr (Data::kTranslation == Translation::Direct) {
            return static_cast<Vocabulary>(current);
        } else {
            const auto* row = Data::kTable.FindSdkNumber(current);
            if (row == nullptr) ThrowParameterError(kUnknownCase, ORV_SITE_IN(Data::kSourceFile, kGetValue.text));
            return row->value;
        }
    }

    // A value refused here raises before the SDK is called: the camera is not touched.
    void PutValue(Vocabulary value) override {
        SdkNumber entry{};
        if constexpr (Data::kTranslation == Translation::Direct) {
            entry = static_cast<SdkNumber>(value);
        } else if constexpr (Data::kTranslation == Translation::Mapped) {
            const auto* row = Data::kTable.Find(value);
            if (row == nullptr) ThrowParameterError(kUnknownCase, ORV_SITE_IN(Data::kSourceFile, kPutValue.text));
            if (row->refusal != nullptr) {
                ThrowParameterError(RefusalText(row->refusal, Data::kFamily),
                                    ORV_SITE_IN(Data::kSourceFile, kPutValue.text));
            }
            entry = row->sdkNumber;
        } else {
            entry = Convert(value);
        }
        Diagnostics::GuardSdkCall(ORV_SITE_IN(Data::kSourceFile, kPutValue.text),
                                  [this, entry] { *this->m_node = entry; });
    }

    // The converted kinds' translation of a library value into the family's SDK number.
    static SdkNumber Convert(Vocabulary value) {
        static_assert(Data::kTranslation == Translation::Converted, "only the converted kinds convert");
        const auto* row = Data::kTable.Find(value);
        if (row == nullptr) ThrowParameterError(kUnknownCase, ORV_SITE_IN(Data::kSourceFile, kConvert.text));
        return row->sdkNumber;
    }

protected:
    // The family's SDK number of a library value, for HasValue.
    static SdkNumber ToSdkNumber(Vocabulary value) {
        if constexpr (Data::kTranslation == Translation::Converted) {
            return Convert(value);
        } else {
            static_assert(Data::kTranslation == Translation::Direct, "the mapped kinds have no HasValue");
            return static_cast<SdkNumber>(value);
        }
    }

private:
    static constexpr auto kGetValue = Qualify(Data::kClassName, "GetValue");
    static constexpr auto kPutValue = Qualify(Data::kClassName, "PutValue");
    static constexpr auto kConvert = Qualify(Data::kClassName, "Convert");
};

// Adds HasValue and IsSettable, for the interfaces that have them.
template <typename Data>
class SelectableEnumerationWrapperImplementation : public EnumerationWrapperImplementation<Data> {
public:
    using Vocabulary = typename Data::Vocabulary;
    using EnumerationWrapperImplementation<Data>::EnumerationWrapperImplementation;

    // False, not an error, for an entry the family's table or the camera lacks, and for one
    // the camera offers but not now (NA).
    bool HasValue(Vocabulary value) override {
        const auto entry = this->ToSdkNumber(value);
        return Diagnostics::GuardSdkCall(ORV_SITE_IN(Data::kSourceFile, kHasValue.text), [this, entry] {
            GenApi::IEnumEntry* found = this->m_node->GetEntry(entry);
            return found != nullptr && GenApi::IsAvailable(found->GetAccessMode());
        });
    }

    // Through the object's own interface, each test in its own guard; not writable is not
    // asked when not implemented.
    bool IsSettable() override {
        ValueWrapper& self = *this;
        return self.IsImplemented() && self.IsWritable();
    }

private:
    static constexpr auto kHasValue = Qualify(Data::kClassName, "HasValue");
};

// The class of a data type: selectable where the interface is.
template <typename Data>
using EnumerationWrapperClass = std::conditional_t<
    std::is_base_of_v<SelectableEnumerationWrapper<typename Data::Vocabulary>, typename Data::Interface>,
    SelectableEnumerationWrapperImplementation<Data>, EnumerationWrapperImplementation<Data>>;

}  // namespace Orvane::Parameters
