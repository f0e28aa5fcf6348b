// The checks a plain GenICam description passes before Aravis parses and evaluates it: well-
// formed XML without a document type (whose entities could name files of this host), and no
// node whose value depends on itself, which Aravis would evaluate until its stack overflows.
#pragma once

#include <string_view>

namespace OrvSdk::GigEVision {

// Raises a RuntimeException that says what is wrong; a cycle is named by its nodes,
// "PayloadSize -> Width -> PayloadSize".
void CheckDescriptionGraph(std::string_view xml);

}  // namespace OrvSdk::GigEVision
