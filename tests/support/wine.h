// Whether the test program runs under Wine, for the few checks of a rule that Windows enforces
// and Wine does not.
#pragma once

namespace OrvTest {

bool RunsUnderWine();

}  // namespace OrvTest
