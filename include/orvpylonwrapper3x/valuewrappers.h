// Parameter objects for integer, float and boolean camera features. The order of the virtual
// operations is the binary interface applications are built against: never reorder.
#pragma once

#include <cstdint>

#include "orvexport.h"

class ORV_API ValueWrapper {
public:
    virtual ~ValueWrapper() = default;
    virtual bool IsImplemented() = 0;
    virtual bool IsReadable() = 0;
    virtual bool IsWritable() = 0;
};

class ORV_API IntegerWrapper : public ValueWrapper {
public:
    virtual std::int64_t GetValue() = 0;
    virtual void PutValue(std::int64_t value) = 0;
    virtual std::int64_t GetMinValue() = 0;
    virtual std::int64_t GetMaxValue() = 0;
    virtual std::int64_t GetIncrement() = 0;
    virtual std::int64_t operator()() = 0;
};

class ORV_API FloatWrapper : public ValueWrapper {
public:
    virtual double GetValue() = 0;
    virtual void PutValue(double value) = 0;
    virtual double GetMinValue() = 0;
    virtual double GetMaxValue() = 0;
    virtual bool HasIncrement() = 0;
    virtual double GetIncrement() = 0;
    virtual double operator()() = 0;
};

class ORV_API BooleanWrapper : public ValueWrapper {
public:
    virtual bool GetValue() = 0;
    virtual void PutValue(bool value) = 0;
    virtual bool operator()() = 0;
};
