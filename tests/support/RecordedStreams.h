#pragma once
#include <QString>

// What a recorded AVI file holds, read back packet by packet.
struct RecordedStreams {
    bool Readable = false;
    double VideoSeconds = 0;
    double AudioSeconds = 0;
    int VideoEntries = 0;  // every picture slot in the file's index
    int VideoPictures = 0; // slots with a picture; the others repeat the one before
    QString VideoCodec;
    QString AudioCodec;
    int Width = 0;
    int Height = 0;
};

RecordedStreams ReadRecordedStreams(const QString& file);
