// The discovery scope's syntax: what each value of ORV_GIGE_DISCOVERY asks for, and the values
// refused with a text naming the entry. No network.
#include "runtime/transport/gigevision/discoveryscope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GenICam/GenericException.h>

namespace OrvSdk::GigEVision {
namespace {

using ::testing::HasSubstr;

constexpr std::uint32_t Address(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

TEST(DiscoveryScope, ValuesAndWhatTheyAskFor) {
    // Blanks around an entry and the case of the keywords do not matter. Names and addresses may
    // be mixed and land in separate lists, each in the order of the setting, with repeats dropped.
    struct Case {
        const char* setting;
        bool all;
        std::vector<std::string> interfaces;
        std::vector<std::uint32_t> addresses;
    } const cases[] = {
        // clang-format off
        {nullptr, false, {}, {}},
        {"", false, {}, {}},
        {"  ", false, {}, {}},
        {"off", false, {}, {}},
        {"OFF", false, {}, {}},
        {"all", true, {}, {}},
        {" All ", true, {}, {}},
        {"lo", false, {"lo"}, {}},
        {"127.0.0.1", false, {}, {Address(127, 0, 0, 1)}},
        {"eth1, 192.168.10.20,enp3s0f1 ,10.0.0.7", false, {"eth1", "enp3s0f1"},
         // clang-format on
         {Address(192, 168, 10, 20), Address(10, 0, 0, 7)}},
        {"eth0,eth0,10.0.0.7,10.0.0.7", false, {"eth0"}, {Address(10, 0, 0, 7)}},  // each once
        {"255.255.255.254", false, {}, {Address(255, 255, 255, 254)}},
    };
    for (const Case& c : cases) {
        // The first case has a null setting, from which no std::string may be made.
        const std::string where = c.setting ? c.setting : "(unset)";
        const DiscoveryScope scope = ParseDiscoveryScope(c.setting);
        EXPECT_EQ(scope.all, c.all) << where;
        EXPECT_EQ(scope.interfaces, c.interfaces) << where;
        EXPECT_EQ(scope.addresses, c.addresses) << where;
        // A scope is off exactly when it asks for nothing: neither all, nor an interface, nor an
        // address.
        EXPECT_EQ(scope.IsOff(), !c.all && c.interfaces.empty() && c.addresses.empty()) << where;
    }
}

TEST(DiscoveryScope, RefusedValuesNameTheVariableAndTheEntry) {
    struct Case {
        const char* setting;
        const char* text;
    } const cases[] = {
        {"eth0,,10.0.0.1", "has an empty entry"},
        {"eth0,", "has an empty entry"},
        {"all,eth0", "\"all\" stands alone"},
        {"eth0,off", "\"off\" stands alone"},
        {"256.1.1.1", "\"256.1.1.1\" is not an IPv4 address"},
        {"10.0.0", "\"10.0.0\" is not an IPv4 address"},
        {"10.0.0.1.2", "is not an IPv4 address"},
        {"10.00.0.1", "is not an IPv4 address"},
        {"10..0.1", "is not an IPv4 address"},
        {"255.255.255.255", "cannot be a camera's address"},
        {"0.0.0.0", "cannot be a camera's address"},
        {"239.1.2.3", "cannot be a camera's address"},
        {"averyveryverylongname", "longer than 15 characters"},
        {"eth0:1", "contains ':'"},
        {"eth 0", "contains ' '"},
        {"../eth0", "contains '/'"},
    };
    for (const Case& c : cases) {
        try {
            ParseDiscoveryScope(c.setting);
            ADD_FAILURE() << c.setting << ": accepted";
        } catch (const GenICam::InvalidArgumentException& error) {
            // The text names the variable as well as the entry, so a user can tell which setting
            // to correct.
            EXPECT_THAT(error.GetDescription(), HasSubstr("ORV_GIGE_DISCOVERY: ")) << c.setting;
            EXPECT_THAT(error.GetDescription(), HasSubstr(c.text)) << c.setting;
        }
    }
}

TEST(DiscoveryScope, AddressesFormatAsDottedQuads) {
    // A zero octet within the address must still be printed.
    EXPECT_EQ(FormatAddress(Address(192, 168, 0, 10)), "192.168.0.10");
    EXPECT_EQ(FormatAddress(Address(127, 0, 0, 1)), "127.0.0.1");
}

}  // namespace
}  // namespace OrvSdk::GigEVision
