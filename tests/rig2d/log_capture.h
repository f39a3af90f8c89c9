// A fixture that collects what the library logs while a test runs.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "rig2d/core/facet_core.h"

namespace rig2d_testing {

class LogCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logged().clear();
        fctInstallLogSink(&Collect);
    }
    void TearDown() override { fctInstallLogSink(nullptr); }

public:
    static std::string& Logged()
    {
        static std::string text;
        return text;
    }

private:
    static void Collect(const char* text) { Logged() += text; }
};

}  // namespace rig2d_testing
