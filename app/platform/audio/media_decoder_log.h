#pragma once

// FFmpeg, under Qt's media backend, writes its own log to stderr. Its MP3 decoder warns, for nearly every
// sound it opens, that it "could not update timestamps for skipped samples" (the encoder delay at the start
// of an MP3 whose first packets carry no timestamp): harmless, one line per effect played. This drops that
// warning and passes every other line on unchanged.

// Installs the filter in FFmpeg's shared log when its utility library can be loaded; else does nothing.
void quietMediaDecoderNoise();
