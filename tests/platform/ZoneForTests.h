#pragma once
// Runs a test in another time zone of the machine (the TZ variable) and puts
// the zone back at the end of the scope.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

class ZoneForTests {
public:
    explicit ZoneForTests(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneForTests()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneForTests(const ZoneForTests&) = delete;
    ZoneForTests& operator=(const ZoneForTests&) = delete;

private:
    bool had_;
    QByteArray old_;
};
