#pragma once

// Sets up Qt Multimedia for the player, unless the user's environment
// already says otherwise. Call it before QApplication is made.
// - The GStreamer engine (QT_MEDIA_BACKEND): Qt 6.4's FFmpeg engine crashes
//   on machines without a sound device, where GStreamer plays silently.
// - The picture drawn without OpenGL (QT_XCB_GL_INTEGRATION=none): with
//   Mesa's software GL the video stayed black and now and then never
//   started, and it cost more processor time than drawing without GL. No
//   other window of the application uses OpenGL.
void SetUpMediaPlayback();
