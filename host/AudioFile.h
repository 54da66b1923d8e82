#pragma once
// Audio files through libsndfile: whole-file reads into interleaved floats and writes of 32-bit
// float WAV through a temporary file in the destination folder, renamed at the end so that a
// failed write leaves nothing behind. Main thread; allocates.
#include <string>
#include <vector>

namespace host
{

struct Audio
{
  int channels = 0;
  int sampleRate = 0;
  long long frames = 0;
  std::vector<float> samples; // interleaved, frames * channels
};

// False with a message naming the file when it is missing, unreadable or not audio.
bool ReadAudio(const std::string& path, Audio& audio, std::string& error);
bool WriteAudio(const std::string& path, const Audio& audio, std::string& error);

// Writes bytes to path through a temporary file and a rename.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error);
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, std::string& error);

// True when both paths name the same existing file (also through links).
bool SameFile(const std::string& a, const std::string& b);

} // namespace host
