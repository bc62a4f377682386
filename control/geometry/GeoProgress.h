// Where the geometry class's DXF reader reports its progress: a caption
// it sets as it goes ("Importing Block…", "Importing PV") and one chance
// for the host to process its pending window events. A host with a form
// shows the caption on the form and yields with the forms' event pump; the
// geometry library itself never reaches the forms.
#pragma once

#include <QString>

class GeoProgress {
public:
    virtual ~GeoProgress() = default;
    virtual void Caption(const QString& text) = 0;
    virtual void Yield() = 0;
};
