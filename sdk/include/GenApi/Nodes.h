// The feature interfaces of a camera's node map.
#pragma once

#include <cstdint>
#include <vector>

#include <GenICam/GCString.h>

namespace GenApi {

enum EAccessMode {
    NI,                   // not implemented
    NA,                   // implemented but not available now
    WO,                   // write only
    RO,                   // read only
    RW,                   // read and write
    _UndefinedAccesMode,  // NOLINT(bugprone-reserved-identifier): the SDK's own name
};

inline bool IsImplemented(EAccessMode mode) { return mode != NI && mode != _UndefinedAccesMode; }
inline bool IsAvailable(EAccessMode mode) { return IsImplemented(mode) && mode != NA; }
inline bool IsReadable(EAccessMode mode) { return mode == RO || mode == RW; }
inline bool IsWritable(EAccessMode mode) { return mode == WO || mode == RW; }

class IBase {
public:
    virtual EAccessMode GetAccessMode() const = 0;

protected:
    ~IBase() = default;
};

// Reads take (verify, ignoreCache); the emulated and real transports keep no value cache,
// so ignoreCache changes nothing. Writes with verify check access, range and increment.
class IInteger : public IBase {
public:
    virtual void SetValue(std::int64_t value, bool verify = true) = 0;
    virtual std::int64_t GetValue(bool verify = false, bool ignoreCache = false) = 0;
    virtual std::int64_t GetMin() = 0;
    virtual std::int64_t GetMax() = 0;
    virtual std::int64_t GetInc() = 0;

    IInteger& operator=(std::int64_t value) {
        SetValue(value);
        return *this;
    }
    std::int64_t operator()() { return GetValue(); }

protected:
    ~IInteger() = default;
};

class IFloat : public IBase {
public:
    virtual void SetValue(double value, bool verify = true) = 0;
    virtual double GetValue(bool verify = false, bool ignoreCache = false) = 0;
    virtual double GetMin() = 0;
    virtual double GetMax() = 0;
    virtual bool HasInc() = 0;
    virtual double GetInc() = 0;

    IFloat& operator=(double value) {
        SetValue(value);
        return *this;
    }
    double operator()() { return GetValue(); }

protected:
    ~IFloat() = default;
};

class IBoolean : public IBase {
public:
    virtual void SetValue(bool value, bool verify = true) = 0;
    virtual bool GetValue(bool verify = false, bool ignoreCache = false) const = 0;

    IBoolean& operator=(bool value) {
        SetValue(value);
        return *this;
    }
    bool operator()() const { return GetValue(); }

protected:
    ~IBoolean() = default;
};

class IEnumEntry : public IBase {
public:
    virtual std::int64_t GetValue() = 0;  // the camera's integer value of the entry
    virtual GenICam::gcstring GetSymbolic() const = 0;

protected:
    ~IEnumEntry() = default;
};

class IEnumeration : public IBase {
public:
    virtual void SetIntValue(std::int64_t value, bool verify = true) = 0;
    virtual std::int64_t GetIntValue(bool verify = false, bool ignoreCache = false) = 0;
    // nullptr when the camera has no entry of that name or value.
    virtual IEnumEntry* GetEntryByName(const GenICam::gcstring& symbolic) = 0;
    virtual IEnumEntry* GetEntry(std::int64_t intValue) = 0;
    virtual IEnumEntry* GetCurrentEntry(bool verify = false, bool ignoreCache = false) = 0;
    // Every entry the camera has, in its order; valid while the feature is bound.
    virtual std::vector<IEnumEntry*> GetEntries() = 0;

protected:
    ~IEnumeration() = default;
};

// A text feature; the maximum length counts bytes, and a longer value is refused
// (OutOfRangeException) with nothing written.
class IString : public IBase {
public:
    virtual void SetValue(const GenICam::gcstring& value, bool verify = true) = 0;
    virtual GenICam::gcstring GetValue(bool verify = false, bool ignoreCache = false) = 0;
    virtual std::int64_t GetMaxLength() = 0;

    IString& operator=(const GenICam::gcstring& value) {
        SetValue(value);
        return *this;
    }
    GenICam::gcstring operator()() { return GetValue(); }

protected:
    ~IString() = default;
};

// A feature that makes the camera do something (TriggerSoftware).
class ICommand : public IBase {
public:
    virtual void Execute(bool verify = true) = 0;

protected:
    ~ICommand() = default;
};

// A group of features (and of other categories) as the camera presents them.
class ICategory : public IBase {
public:
    // The names of its features and categories, in the camera's order.
    virtual std::vector<GenICam::gcstring> GetFeatureNames() const = 0;

protected:
    ~ICategory() = default;
};

// An enumeration seen through a camera family's own numbering E: the family's table gives
// each E an entry name, resolved against the camera's entries when the feature is bound.
template <typename E>
class IEnumerationT : public IEnumeration {
public:
    virtual void SetValue(E value, bool verify = true) = 0;
    virtual E GetValue(bool verify = false, bool ignoreCache = false) = 0;
    // nullptr when the family's table or the camera lacks the entry.
    virtual IEnumEntry* GetEntry(E value) = 0;
    using IEnumeration::GetEntry;

    IEnumerationT& operator=(E value) {
        SetValue(value);
        return *this;
    }
    E operator()() { return GetValue(); }

protected:
    ~IEnumerationT() = default;
};

}  // namespace GenApi
