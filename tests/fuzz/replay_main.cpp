// Without libFuzzer a fuzz target is a plain program: it runs its entry once on every file it is
// given (files or folders of files) and fails when a check inside the entry aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
  LLVMFuzzerInitialize(&argc, &argv);
  namespace fs = std::filesystem;
  int inputs = 0;
  auto run = [&](const fs::path& path)
  {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++inputs;
  };
  for (int i = 1; i < argc; ++i)
  {
    if (fs::is_directory(argv[i]))
    {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) run(f);
    }
    else
      run(argv[i]);
  }
  std::printf("%d input(s) replayed\n", inputs);
  return inputs > 0 ? 0 : 1;
}
