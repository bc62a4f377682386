// Precompiled for the larger test programs (cmake/Pch.cmake): the headers of
// the libraries, Qt's test helpers and GoogleTest.
#pragma once

#include "qt.h"

#ifdef QT_TESTLIB_LIB
#include <QTest>
#endif
#include <gtest/gtest.h>
