/*
 * Tests the mapping from ALSA capture addresses to mixer names and the choice of the last enabled
 * input line. It also tests the InputLinesOfSoundSystem failure path, with PulseAudio pointed at a
 * socket that does not exist.
 */
#include "core/media/CaptureInputLines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CaptureInputLines, AlsaMixerOfTheDevicesCard)
{
    // The card part is kept and any device part is dropped, and every prefix becomes hw. Names
    // without a card, such as default or pulse, map to "default".
    const std::pair<const char*, const char*> cases[] = {
        {"hw:CARD=PCH,DEV=0", "hw:CARD=PCH"},
        {"sysdefault:CARD=Webcam", "hw:CARD=Webcam"},
        {"dsnoop:CARD=U0x46d0x825,DEV=0", "hw:CARD=U0x46d0x825"},
        {"hw:1,0", "hw:1"},
        {"plughw:2", "hw:2"},
        {"default", "default"},
        {"pulse", "default"},
    };
    for (const auto& [address, mixer] : cases)
        EXPECT_EQ(AlsaMixerName(address), mixer) << address;
}

TEST(CaptureInputLines, TheLastEnabledLineIsChosen)
{
    const CaptureInputLine off{"Mic", "mic", false};
    const CaptureInputLine on{"Line", "line", true};
    // An empty list and a list with no enabled line both give -1; with two enabled lines, as in
    // {on, off, on}, the later index 2 wins.
    EXPECT_EQ(EnabledInputLine({}), -1);
    EXPECT_EQ(EnabledInputLine({off, off}), -1);
    EXPECT_EQ(EnabledInputLine({off, on, off}), 1);
    EXPECT_EQ(EnabledInputLine({on, off, on}), 2);
}

// Without the sound system the lists stay empty and say why.
TEST(CaptureInputLines, SoundSystemThatCannotBeAskedGivesNoLinesAndTheReason)
{
    QTemporaryDir dir;
    // The old value is saved so it can be restored at the end; isNull tells an unset variable from
    // one set to an empty string.
    const QByteArray server = qgetenv("PULSE_SERVER");
    // The socket path lies inside an empty temporary folder, so any PulseAudio connection fails.
    qputenv("PULSE_SERVER", "unix:" + dir.filePath("no-server").toUtf8());
    const CaptureDevice pulse{"Microphone", "pulse", "alsa_input.usb-mic", false};
    const CaptureDevice alsa{"Webcam", "alsa", "hw:CARD=NoSuchCard,DEV=0", false};
    const CaptureDevice test{"Test Tone Microphone", "lavfi", "sine", false};
    const std::pair<CaptureDevice, const char*> cases[] = {{pulse, "PulseAudio: "}, {alsa, "ALSA: "}};
    for (const auto& [device, reason] : cases) {
        QString error;
        EXPECT_TRUE(InputLinesOfSoundSystem().Lines(device, &error).isEmpty());
        EXPECT_TRUE(error.startsWith(reason)) << error.toStdString();
        error.clear();
        // Select fails with the same sound-system prefix as Lines for both devices.
        EXPECT_FALSE(InputLinesOfSoundSystem().Select(device, {"Line In", "analog-input-linein", false}, &error));
        EXPECT_TRUE(error.startsWith(reason)) << error.toStdString();
    }
    QString error;
    // A lavfi device has no input lines, and that is not treated as an error.
    EXPECT_TRUE(InputLinesOfSoundSystem().Lines(test, &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
    if (server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", server);
}
