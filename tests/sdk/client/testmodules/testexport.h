// What a test library exports, in each system's form.
#pragma once

#if defined(_WIN32)
#define ORV_TEST_EXPORT __declspec(dllexport)
#else
#define ORV_TEST_EXPORT __attribute__((visibility("default")))
#endif
