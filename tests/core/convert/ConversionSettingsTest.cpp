/*
 * Tests how the text values in ConversionSettings become TOutputOptions through ReadOutputOptions
 * and come back through ShowOutputOptions, how FormatPresets resets and fills settings for an
 * output extension, and what the output format list holds. The NoChange text marks a choice left
 * alone: it reads as an empty text, and as -1 for most numbers. Each test builds settings by hand,
 * reads them, and compares the options field by field.
 */
#include "core/convert/ConversionSettings.h"
#include "core/convert/OutputFormats.h"

#include <gtest/gtest.h>

TEST(ConversionSettings, FrameSizeListsFollowEachOther)
{
    ConversionSettings s;
    // Choosing a width alone also sets FrameSizeH to the same text, so the two lists stay paired.
    s.ChooseFrameWidth("352");
    EXPECT_EQ(s.FrameSizeH, "352");
    s.ChooseFrameHeight("288");
    EXPECT_EQ(ReadOutputOptions(s).FrameSize, "352x288");
    // NoChange for the height resets the width too, and a size with an unset part reads as an
    // empty FrameSize.
    s.ChooseFrameHeight(NoChange);
    EXPECT_EQ(s.FrameSizeW, NoChange);
    EXPECT_TRUE(ReadOutputOptions(s).FrameSize.isEmpty());
}

TEST(ConversionSettings, DefaultsReadAsNothingSet)
{
    const TOutputOptions o = ReadOutputOptions(ConversionSettings());
    EXPECT_TRUE(o.VideoCodec.isEmpty() && o.AudioCodec.isEmpty() && o.FrameRate.isEmpty());
    EXPECT_TRUE(o.FrameSize.isEmpty() && o.FrameAspectRatio.isEmpty());
    // -1 marks a number left unset.
    EXPECT_EQ(o.VideoBitrate, -1);
    EXPECT_EQ(o.AudioBitrate, 0); // an empty text reads as 0, which the converter ignores
    EXPECT_EQ(o.AudioChannels, -1);
    EXPECT_EQ(o.AudioVolume, -1);
    EXPECT_EQ(o.AudioSampleRate, -1);
    EXPECT_EQ(o.TargetType, 0);
    EXPECT_EQ(o.NormType, 0);
    // FallbackNorm defaults to 1, which FallbackNormOf maps to PAL.
    EXPECT_EQ(o.FallbackNorm, 1);
    EXPECT_FALSE(o.DisableVideo || o.DisableAudio);
    EXPECT_FALSE(ConversionSettings().NormEnabled());
}

TEST(ConversionSettings, NumbersAreReadWithTheirFallbacks)
{
    // Each row holds the five texts as entered, then the five numbers ReadOutputOptions must give.
    struct Case {
        QString videoKbps, audioKbps, channels, volume, sampleRate;
        int videoBitrate, audioBitrate, audioChannels, audioVolume, audioSampleRate;
    };
    // Bitrates are kilobits times 1000, fractions allowed: "800" gives 800000 and "12.2" gives
    // 12200. "2147483" gives 2147483000, still under the 32-bit limit of 2147483647. A zero or
    // unreadable video bitrate reads as -1, and a negative audio bitrate as -1. Channels that are
    // not a number fall back to 2, while volume and sample rate fall back to -1.
    const Case cases[] = {
        {"800", "12.2", "1", "128", "8000", 800000, 12200, 1, 128, 8000},
        {NoChange, NoChange, "x", "x", NoChange, -1, 0, 2, -1, -1},
        {"0", "-5", "2", "255", "abc", -1, -1, 2, 255, -1},
        {"abc", "64", "6", "", "44100", -1, 64000, 6, -1, 44100},
        // Beyond the 32-bit fields: read as not numbers, never wrapped.
        {"1e12", "1e12", "99999999999", "99999999999", "99999999999", -1, 0, 2, -1, -1},
        {"inf", "nan", "2", "1", "8000", -1, 0, 2, 1, 8000},
        {"2147483", "-2147483", "2", "1", "8000", 2147483000, -1, 2, 1, 8000},
    };
    for (const Case& c : cases) {
        ConversionSettings s;
        s.VideoBitrate = c.videoKbps;
        s.AudioBitrate = c.audioKbps;
        // Both boxes are checked for every row so that the channel and volume texts take part in
        // the reading; unchecked, they read as -1 as in the defaults test.
        s.ChannelsChecked = s.VolumeChecked = true;
        s.Channels = c.channels;
        s.Volume = c.volume;
        s.SampleRate = c.sampleRate;
        const TOutputOptions o = ReadOutputOptions(s);
        EXPECT_EQ(o.VideoBitrate, c.videoBitrate) << c.videoKbps.toStdString();
        EXPECT_EQ(o.AudioBitrate, c.audioBitrate) << c.audioKbps.toStdString();
        EXPECT_EQ(o.AudioChannels, c.audioChannels) << c.channels.toStdString();
        EXPECT_EQ(o.AudioVolume, c.audioVolume) << c.volume.toStdString();
        EXPECT_EQ(o.AudioSampleRate, c.audioSampleRate) << c.sampleRate.toStdString();
    }
}

TEST(ConversionSettings, RecordShownBackReadsTheSame)
{
    ConversionSettings s;
    s.TargetType = "dvd";
    s.NormType = "ntsc";
    s.VideoEncoder = "mpeg2video";
    s.ChooseFrameWidth("720");
    s.ChooseFrameHeight("480");
    s.AspectRatio = "16:9";
    s.FrameRate = "30000/1001";
    s.VideoBitrate = "6000";
    s.AudioEncoder = "ac3";
    s.VolumeChecked = true;
    s.Volume = "200";
    s.ChannelsChecked = true;
    s.Channels = "1";
    s.SampleRate = "48000";
    s.AudioBitrate = "448";
    const TOutputOptions o = ReadOutputOptions(s);
    // "dvd" reads as target index 3 and "ntsc" as norm index 2.
    EXPECT_EQ(o.TargetType, 3);
    EXPECT_EQ(o.NormType, 2);

    ConversionSettings shown;
    // A fresh settings object is filled from the options; bitrates come back as kbps with two
    // decimals, so 6000000 shows as "6000.00".
    ShowOutputOptions(shown, o);
    EXPECT_TRUE(shown.NormEnabled());
    EXPECT_EQ(shown.VideoBitrate, "6000.00");
    EXPECT_EQ(shown.AudioBitrate, "448.00");
    // Reading the shown settings again must give the same options: the round trip loses nothing.
    const TOutputOptions again = ReadOutputOptions(shown);
    EXPECT_EQ(again.TargetType, o.TargetType);
    EXPECT_EQ(again.NormType, o.NormType);
    EXPECT_EQ(again.VideoCodec, o.VideoCodec);
    EXPECT_EQ(again.FrameSize, "720x480");
    EXPECT_EQ(again.FrameAspectRatio, o.FrameAspectRatio);
    EXPECT_EQ(again.FrameRate, o.FrameRate);
    EXPECT_EQ(again.VideoBitrate, o.VideoBitrate);
    EXPECT_EQ(again.AudioCodec, o.AudioCodec);
    EXPECT_EQ(again.AudioVolume, 200);
    EXPECT_EQ(again.AudioChannels, 1);
    EXPECT_EQ(again.AudioSampleRate, 48000);
    EXPECT_EQ(again.AudioBitrate, 448000);
}

TEST(ConversionSettings, DisabledVideoLeavesItsControlsAlone)
{
    TOutputOptions o;
    o.DisableVideo = true;
    o.VideoCodec = "mpeg4";
    o.FrameSize = "352x288";
    // 9 is a target index with no entry.
    o.TargetType = 9;
    ConversionSettings s;
    ShowOutputOptions(s, o);
    // With video disabled, the given codec and size are not shown: those fields stay NoChange.
    EXPECT_FALSE(s.EnableVideo);
    EXPECT_EQ(s.VideoEncoder, NoChange);
    EXPECT_EQ(s.FrameSizeW, NoChange);
    EXPECT_TRUE(s.TargetType.isEmpty()); // no entry selected
}

TEST(FormatPresets, SetWhatTheFormatNeedsAfterAReset)
{
    ConversionSettings s;
    // ".3gp" gives AMR-NB mono at 8000 Hz and 12200 bit/s, with a 352x288 picture.
    FormatPresets(s, ".3gp");
    TOutputOptions o = ReadOutputOptions(s);
    EXPECT_EQ(o.AudioCodec, "libamr_nb");
    EXPECT_EQ(o.AudioChannels, 1);
    EXPECT_EQ(o.AudioSampleRate, 8000);
    EXPECT_EQ(o.AudioBitrate, 12200);
    EXPECT_EQ(o.FrameSize, "352x288");

    // FormatPresets resets first: ".avi" clears the audio codec, size, channels and rate that
    // ".3gp" set.
    FormatPresets(s, ".avi");
    o = ReadOutputOptions(s);
    EXPECT_EQ(o.VideoCodec, "wmv2");
    EXPECT_TRUE(o.AudioCodec.isEmpty() && o.FrameSize.isEmpty());
    EXPECT_EQ(o.AudioChannels, -1);
    EXPECT_EQ(o.AudioSampleRate, -1);

    // ".mp3" turns the video off.
    FormatPresets(s, ".mp3");
    o = ReadOutputOptions(s);
    EXPECT_TRUE(o.DisableVideo);
    EXPECT_EQ(o.AudioCodec, "libmp3lame");
    EXPECT_EQ(o.AudioSampleRate, 44100);
    EXPECT_EQ(o.AudioBitrate, 64000);

    // A target chosen before ".h264" is cleared by the preset and reads as 0.
    s.TargetType = "vcd";
    FormatPresets(s, ".h264");
    EXPECT_EQ(ReadOutputOptions(s).TargetType, 0);
    EXPECT_TRUE(ReadOutputOptions(s).VideoCodec.isEmpty());
}

TEST(OutputFormats, ListExtensionsAndMuxerNames)
{
    // Each list entry is "extension\description", with the backslash escaped in C++.
    ASSERT_EQ(OutputFormatList().size(), 31);
    EXPECT_EQ(OutputFormatList()[DefaultOutputFormatIndex], ".mp4\\iPod PSP iPhone Video");
    EXPECT_EQ(OutputFormatExt(".3g2\\Mobile Video"), ".3g2");
    EXPECT_EQ(OutputFormatIndexOfExt(".wav"), 30);
    EXPECT_EQ(OutputFormatIndexOfExt(".mkv"), -1);
    // OutputFormatExts holds more extensions than the menu list has entries.
    EXPECT_EQ(OutputFormatExts().size(), 37);
    EXPECT_EQ(FileFormatForExt(".mp4"), "mp4");
    // The extension lookup ignores case; ".wmv" has no muxer name and gives an empty text.
    EXPECT_EQ(FileFormatForExt(".MP4"), "mp4");
    EXPECT_EQ(FileFormatForExt(".3gp"), "3gp");
    EXPECT_TRUE(FileFormatForExt(".wmv").isEmpty());

    TOutputOptions gif;
    // Each ExtOptions entry begins with "\r\n"; for ".gif" it asks for rgb24 pictures, and the
    // file name is kept as given.
    CompleteOutputOptions(gif, "out/a.gif", ".gif");
    EXPECT_EQ(gif.ExtOptions, "\r\npix_fmt=rgb24");
    EXPECT_EQ(gif.FileName, "out/a.gif");
}
