/*
 * Moves whole files between disk and memory and reports failure as false plus a message naming the
 * path. Both writers create a temporary file beside the destination, write and close it, then
 * rename it over the destination, and remove it if one of those steps fails. Both readers first
 * check that the path is a regular file. The audio reader also refuses a file whose header or
 * frame count promises more than can be read.
 */
#include "host/AudioFile.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{

namespace
{
// A unique name beside path, so the final rename stays within one file system.
std::string TemporaryBeside(const std::string& path, int& fd, std::string& error)
{
  // mkstemp needs the six trailing X and overwrites them in place, hence the writable,
  // null-terminated copy below.
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd = mkstemp(name.data());
  if (fd < 0)
  {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return {};
  }
  // mkstemp makes the file private; give the result the permissions a plain create would.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so the old one is put back at once. With a mask of
  // 022 the file gets 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return name.data();
}

// The rename replaces an existing destination in one step. Callers close the temporary file first,
// so a failed close is known before the old file is replaced.
bool Finish(const std::string& temp, const std::string& path, std::string& error)
{
  if (std::rename(temp.c_str(), path.c_str()) != 0)
  {
    // The message is built before the remove, which may change errno.
    error = "cannot write '" + path + "': " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
// A folder or a device would read as an odd error later; name the problem at once.
bool CheckReadableFile(const std::string& path, std::string& error)
{
  struct stat st
  {
  };
  if (stat(path.c_str(), &st) != 0)
  {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode))
  {
    error = "cannot read '" + path + "': not a regular file";
    return false;
  }
  return true;
}

// libsndfile reads a file whose header promises more audio than the file holds as far as it
// goes and says so only in its log ("data : 2000 (should be 1000)"). The unknown-length mark
// of a file written as a stream (0xFFFFFFFF) is no such promise.
bool HeaderPromisesMore(SNDFILE* file, long long& declared, long long& held)
{
  // Zero-filled and passed one byte short, so the searches below always meet a terminator.
  char log[16384] = {};
  sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
  // "data : 2000 (should be 1000)" converts both numbers and returns true; a plain "data : 1000"
  // converts only one, and the search goes on one character further.
  for (const char* p = log; (p = std::strstr(p, "data : ")) != nullptr; ++p)
    if (std::sscanf(p, "data : %lld (should be %lld)", &declared, &held) == 2 && declared > held &&
        declared != 0xFFFFFFFFLL)
      return true;
  return false;
}
} // namespace

bool ReadAudio(const std::string& path, Audio& audio, std::string& error)
{
  if (!CheckReadableFile(path, error)) return false;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
  {
    // access tells a file that may not be opened from one whose format is not understood.
    if (access(path.c_str(), R_OK) != 0)
      error = "cannot read '" + path + "': " + std::strerror(errno);
    else
      error = "'" + path + "' is not an audio file libsndfile can read (" + sf_strerror(nullptr) + ")";
    return false;
  }
  long long declared = 0, held = 0;
  if (HeaderPromisesMore(file, declared, held))
  {
    error = "'" + path + "' is truncated: its header promises " + std::to_string(declared) +
            " bytes of audio, the file holds " + std::to_string(held);
    sf_close(file);
    return false;
  }
  audio.channels = info.channels;
  audio.sampleRate = info.samplerate;
  audio.frames = 0;
  audio.samples.clear();
  if (info.channels > 0 && info.frames > 0)
  {
    // libsndfile counts frames here, not samples: 1000 stereo frames need 2000 floats.
    audio.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    audio.frames = sf_readf_float(file, audio.samples.data(), info.frames);
    audio.samples.resize(static_cast<size_t>(audio.frames) * static_cast<size_t>(info.channels));
  }
  // A file with no frames skips the read, passes this test and succeeds with empty samples.
  if (audio.frames < info.frames)
  {
    error = "'" + path + "' is truncated or damaged: " + std::to_string(audio.frames) + " of its " +
            std::to_string(info.frames) + " frames could be read";
    sf_close(file);
    return false;
  }
  sf_close(file);
  return true;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error)
{
  int fd = -1;
  const std::string temp = TemporaryBeside(path, fd, error);
  if (fd < 0) return false;
  SF_INFO info{};
  info.channels = audio.channels;
  info.samplerate = audio.sampleRate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // libsndfile takes over the descriptor and closes it.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!file)
  {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    std::remove(temp.c_str());
    return false;
  }
  const sf_count_t written = sf_writef_float(file, audio.samples.data(), audio.frames);
  // Closing still updates the header, so its result counts as much as the number of frames
  // written.
  const int closed = sf_close(file);
  if (written != audio.frames || closed != 0)
  {
    error = "cannot write '" + path + "': write failed";
    std::remove(temp.c_str());
    return false;
  }
  return Finish(temp, path, error);
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
  int fd = -1;
  const std::string temp = TemporaryBeside(path, fd, error);
  if (fd < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size)
  {
    const ssize_t n = write(fd, bytes + done, size - done);
    // A signal that arrives before any byte is written is no failure; the same piece is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A short write is normal: if 4096 of 10000 bytes are taken, the next round starts at offset
    // 4096 with 5904 left.
    done += static_cast<size_t>(n);
  }
  // close stands first in the condition so that the descriptor is released even when the loop
  // stopped early.
  if (close(fd) != 0 || done != size)
  {
    error = "cannot write '" + path + "': write failed";
    std::remove(temp.c_str());
    return false;
  }
  return Finish(temp, path, error);
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, std::string& error)
{
  if (!CheckReadableFile(path, error)) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
  {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  data.clear();
  unsigned char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) data.insert(data.end(), buffer, buffer + n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed)
  {
    error = "cannot read '" + path + "': read failed";
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
  struct stat sa
  {
  }, sb{};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  // An inode number is unique only within its device, so both must match.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace host
