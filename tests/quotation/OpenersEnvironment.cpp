// The program installs at start the openers through which a window opens a
// form of a later subsystem; the tests install the same ones before the first
// test, so that pressing a button opens the form it opens in the program.
#include "quotation/Openers.h"
#include <gtest/gtest.h>

namespace {

class OpenersEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Openers::Install(); }
};

[[maybe_unused]] ::testing::Environment* const openers =
    ::testing::AddGlobalTestEnvironment(new OpenersEnvironment);

} // namespace
