#pragma once
// A shell over a real instance and a test's own host (a FakeShellHost
// with the overrides the test needs), in a program with widgets.
#include "ShellHost.h"

#include "tests/support/TestApp.h"

#include <QTemporaryDir>

#include <memory>

template <class Host> struct HostedShell {
    bool app = (testsupport::App(), true);
    QTemporaryDir program;
    NullLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    Host host;
    std::unique_ptr<KeloShell> shell;

    HostedShell()
    {
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        in->FastDraw(&fast);
        host.in = in.get();
        shell = std::make_unique<KeloShell>(host);
    }
    ~HostedShell()
    {
        shell->fSessionOn = false;
        shell.reset();
        in.reset();
    }
};
