/*
 * Throws one SDK exception through the macro and checks that its description, kind, source file
 * and line can each be read separately, then checks the kind of a directly built base exception.
 */
#include <GenICam/GenericException.h>

#include <gtest/gtest.h>

#include <cstring>

namespace GenICam {
namespace {

// what() is what callers hand on to users: the description alone.
TEST(GenericException, WhatIsTheDescriptionAndTheRaisingPlaceIsKeptApart) {
    // Counts two lines down to the throw, so nothing may be inserted between them.
    const unsigned int line = __LINE__ + 2;
    try {
        ORV_SDK_THROW(OutOfRangeException, "Value 1500 must be smaller than or equal to Max = 1400 : Width");
    } catch (const GenericException& error) {
        EXPECT_STREQ(error.what(), "Value 1500 must be smaller than or equal to Max = 1400 : Width");
        EXPECT_STREQ(error.GetDescription(), error.what());
        EXPECT_STREQ(error.GetKind(), "OutOfRangeException");
        EXPECT_NE(std::strstr(error.GetSourceFileName(), "genericexception_test"), nullptr);
        EXPECT_EQ(error.GetSourceLine(), line);
    }
    EXPECT_STREQ(GenericException("plain", nullptr, 0).GetKind(), "GenericException");
}

}  // namespace
}  // namespace GenICam
