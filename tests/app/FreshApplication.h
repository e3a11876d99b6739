#pragma once

#include <gtest/gtest.h>

#include "TApplication.h"

// A test that runs the program's start-up gets an application of its own as the global one: a
// failed start leaves an application that makes no more forms, and that must not reach the
// next test.
class FreshApplication : public testing::Test {
  protected:
    void SetUp() override { Application = &Fresh; }
    void TearDown() override { Application = Saved; }

  private:
    TApplication Fresh;
    TApplication* const Saved = Application;
};
