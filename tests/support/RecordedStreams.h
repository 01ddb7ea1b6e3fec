#pragma once
#include <QString>

// What a recorded AVI file holds, read back packet by packet.
struct RecordedStreams {
    bool Readable = false;
    double VideoSeconds = 0;
    double AudioSeconds = 0;
    int VideoEntries = 0;  // every picture slot the file counts
    int VideoPictures = 0; // slots with a picture; the others, empty, repeat the one before
    QString VideoCodec;
    QString AudioCodec;
    int Width = 0;
    int Height = 0;
};

RecordedStreams ReadRecordedStreams(const QString& file);
