/*
 * Implements the scan command, which loads a bundle, lets it register into a recording collection
 * and prints what was recorded. RunScanCommand reads the arguments, opens the bundle, calls
 * Register and hands the filled collection to PrintCollection, which turns raw property and field
 * values into text through the small helpers above it. The description goes to stdout, while
 * assertions, traces and failures go to stderr. The registration result is judged last, so a
 * failed registration still shows whatever was recorded before it stopped.
 */
#include "AAX_StemFormats.h"
#include "host/Commands.h"
#include "host/LoadedBundle.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace host
{

// Returns string literals, so the caller never frees the result and never gets null. A code
// outside the list gives "unknown result", which is why RunScanCommand prints the number beside
// the name.
const char* ResultName(int result)
{
  switch (result)
  {
  case AAX_SUCCESS:
    return "AAX_SUCCESS";
  case AAX_ERROR_INVALID_PARAMETER_ID:
    return "AAX_ERROR_INVALID_PARAMETER_ID";
  case AAX_ERROR_NULL_OBJECT:
    return "AAX_ERROR_NULL_OBJECT";
  case AAX_ERROR_INVALID_CHUNK_INDEX:
    return "AAX_ERROR_INVALID_CHUNK_INDEX";
  case AAX_ERROR_INVALID_CHUNK_ID:
    return "AAX_ERROR_INVALID_CHUNK_ID";
  case AAX_ERROR_UNIMPLEMENTED:
    return "AAX_ERROR_UNIMPLEMENTED";
  case AAX_ERROR_UNKNOWN_EXCEPTION:
    return "AAX_ERROR_UNKNOWN_EXCEPTION";
  default:
    return "unknown result";
  }
}

// Unpacks major from the bits above 16, minor from bits 8 to 15 and patch from the low byte: 66051
// is 0x010203 and gives "1.2.3". The longest result, "65535.255.255", needs 14 bytes with its
// terminator; snprintf cuts the text to fit a smaller buffer.
void VersionText(unsigned packed, char* text, int size)
{
  std::snprintf(text, static_cast<size_t>(size), "%u.%u.%u", packed >> 16, (packed >> 8) & 0xFFu,
                packed & 0xFFu);
}

namespace
{
// Only a label for the reader: PrintCollection prints the numeric ID in front of it, so a property
// that ends up as "unknown" can still be identified.
const char* PropertyName(uint32_t id)
{
  switch (id)
  {
  case AAX_Property_ManufacturerID:
    return "manufacturer ID";
  case AAX_Property_ProductID:
    return "product ID";
  case AAX_Property_NativeID:
    return "native ID";
  case AAX_Property_AudioSuiteID:
    return "AudioSuite ID";
  case AAX_Property_InputStemFormat:
    return "input stem";
  case AAX_Property_OutputStemFormat:
    return "output stem";
  case AAX_Property_Latency:
    return "latency";
  case AAX_Property_CanBypass:
    return "can bypass";
  case AAX_Property_HybridOutputStemFormat:
    return "hybrid output stem";
  case AAX_Property_HybridInputStemFormat:
    return "hybrid input stem";
  case AAX_Property_SideChainStemFormat:
    return "side-chain stem";
  case AAX_Property_HostGeneratedGUI:
    return "host-generated GUI";
  case AAX_Property_Reserved300:
    return "property 300";
  case AAX_Property_MultiMonoSupport:
    return "multi-mono";
  case AAX_Property_UsesTransport:
    return "transport";
  default:
    return "unknown";
  }
}

// Picks the properties whose 32-bit value is shown as four characters instead of a decimal number.
// PrintCollection asks this first, then IsStem, and prints everything else in decimal.
bool IsCode(uint32_t id)
{
  return id == AAX_Property_ManufacturerID || id == AAX_Property_ProductID || id == AAX_Property_NativeID ||
         id == AAX_Property_AudioSuiteID;
}

// A new stem property has to be added here as well as in PropertyName, or its value is printed as
// a bare decimal number.
bool IsStem(uint32_t id)
{
  return id == AAX_Property_InputStemFormat || id == AAX_Property_OutputStemFormat ||
         id == AAX_Property_HybridInputStemFormat || id == AAX_Property_HybridOutputStemFormat ||
         id == AAX_Property_SideChainStemFormat;
}

// The hex form comes first in every result, so the exact value stays visible. Mono, stereo and
// none get a word; other formats get the channel count that AAX_ChannelsOfStemFormat reports.
std::string StemText(uint32_t format)
{
  std::string text = HexText(format);
  if (format == AAX_eStemFormat_Mono) return text + " (mono)";
  if (format == AAX_eStemFormat_Stereo) return text + " (stereo)";
  if (format == AAX_eStemFormat_None) return text + " (none)";
  return text + " (" + std::to_string(AAX_ChannelsOfStemFormat(format)) + " channels)";
}

// The meaning of size and type depends on the kind: size is a channel mask for a MIDI node but a
// byte count for private data and data-in ports, and type is the node type, the options or the
// port type. The question mark after the switch is reached only by a kind with no case.
std::string FieldText(const Field& f)
{
  switch (f.kind)
  {
  case FieldKind::AudioIn:
    return "audio input";
  case FieldKind::AudioOut:
    return "audio output";
  case FieldKind::BufferLength:
    return "buffer length";
  case FieldKind::Clock:
    return "clock";
  case FieldKind::MIDINode:
    return "MIDI node type " + std::to_string(f.type) + " \"" + f.name + "\" mask " + HexText(f.size);
  case FieldKind::PrivateData:
    return "private data " + std::to_string(f.size) + " bytes, options " + std::to_string(f.type);
  case FieldKind::DataInPort:
    return "data-in port " + std::to_string(f.size) + " bytes, type " + std::to_string(f.type);
  }
  return "?";
}

// The caller picks the stream: stdout when help was asked for, stderr when it follows an unknown
// option, so that piped output holds no error text.
void PrintHelp(FILE* out)
{
  std::fprintf(out, "usage: quillmere-host scan [BUNDLE] [--bundle BUNDLE]\n"
                    "\n"
                    "Loads the bundle, registers it through ACFRegisterPlugin and prints what the host\n"
                    "learned: effects, names, category, manufacturer, version, and per component its stem\n"
                    "formats, IDs, properties and fields. Exits 1 when the registration failed.\n");
}

// Prints top down: collection, effects, then the components of each effect. Items that were never
// set are printed as "(not set)" or "none" rather than skipped, so an incomplete registration is
// visible in the output.
void PrintCollection(const RecordingCollection& c)
{
  char version[32];
  VersionText(c.version, version, sizeof(version));
  std::printf("manufacturer: %s\n", c.hasManufacturer ? c.manufacturer.c_str() : "(not set)");
  if (c.hasVersion)
    std::printf("version: %s (%u)\n", version, c.version);
  else
    std::printf("version: (not set)\n");
  for (const std::string& name : c.packageNames) std::printf("package name: %s\n", name.c_str());
  for (const auto& [id, effect] : c.effects)
  {
    std::printf("effect: %s\n", id.c_str());
    for (const std::string& name : effect->names) std::printf("  name: %s\n", name.c_str());
    // The category is a set of bits, so the equaliser bit is tested with a mask and is found even
    // when other bits are set too.
    std::printf("  category: %u%s\n", effect->categories,
                (effect->categories & AAX_PlugInCategory_EQ) ? " (equaliser)" : "");
    for (const auto& [procID, proc] : effect->procs)
      std::printf("  creation procedure %u: %s\n", procID,
                  procID == AAX_ProcPtrID_CreateEffectParameters ? "effect parameters"
                  : procID == AAX_ProcPtrID_CreateEffectGUI      ? "editor"
                                                                 : "other");
    // Numbering restarts at 0 for each effect and follows the order in which the components are
    // stored.
    int index = 0;
    for (const RecordingComponent* component : effect->components)
    {
      const RecordingPropertyMap* props = component->properties;
      std::printf("  component %d:", index++);
      // A component may have no property map. The line then holds just its number, and the newline
      // that starts the next printf ends it in both cases.
      if (props)
        std::printf(" stems %s / %s, native ID %s, AudioSuite ID %s",
                    StemText(props->Get(AAX_Property_InputStemFormat, AAX_eStemFormat_None)).c_str(),
                    StemText(props->Get(AAX_Property_OutputStemFormat, AAX_eStemFormat_None)).c_str(),
                    props->Has(AAX_Property_NativeID)
                        ? FourCharText(props->Get(AAX_Property_NativeID, 0)).c_str()
                        : "none",
                    props->Has(AAX_Property_AudioSuiteID)
                        ? FourCharText(props->Get(AAX_Property_AudioSuiteID, 0)).c_str()
                        : "none");
      std::printf("\n    process procedure: %s\n", component->process ? "native" : "none");
      if (props)
        for (const auto& [prop, value] : props->properties)
        {
          // Has separates a missing ID from one stored as 0 in the summary above; this loop needs
          // no such test because it visits only properties that are present.
          const std::string valueText = IsCode(prop)   ? FourCharText(value)
                                        : IsStem(prop) ? StemText(value)
                                                       : std::to_string(value);
          std::printf("    property %u (%s) = %s\n", prop, PropertyName(prop), valueText.c_str());
        }
      for (const Field& f : component->fields)
        std::printf("    field %u: %s\n", f.index, FieldText(f).c_str());
    }
  }
}
} // namespace

int RunScanCommand(int argc, char** argv)
{
  std::string bundlePath;
  // Arguments are handled strictly left to right and the first one that ends the run decides:
  // "--help" after an unknown option is never reached.
  for (int i = 0; i < argc; ++i)
  {
    const char* arg = argv[i];
    if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
    {
      PrintHelp(stdout);
      return 0;
    }
    if (!std::strcmp(arg, "--bundle"))
    {
      // The word after --bundle is taken as the path whatever it looks like, even with a leading
      // dash. The increment of i below skips it, so it is not read again as a bundle or an option.
      if (i + 1 >= argc)
      {
        std::fprintf(stderr, "quillmere-host scan: --bundle needs a path\n");
        return 2;
      }
      bundlePath = argv[++i];
    }
    else if (arg[0] == '-')
    {
      std::fprintf(stderr, "quillmere-host scan: unknown option '%s'\n", arg);
      PrintHelp(stderr);
      return 2;
    }
    else if (bundlePath.empty())
      bundlePath = arg;
    else
    {
      std::fprintf(stderr, "quillmere-host scan: more than one bundle given ('%s')\n", arg);
      return 2;
    }
  }
  // An empty path means none was given, so an empty argument also leads to the default bundle.
  if (bundlePath.empty()) bundlePath = LoadedBundle::DefaultBundlePath();

  LoadedBundle bundle;
  std::string error;
  if (!bundle.Open(bundlePath, error))
  {
    std::fprintf(stderr, "quillmere-host scan: %s\n", error.c_str());
    return 1;
  }
  // Declared after the bundle and therefore destroyed before it, so the recorded component and
  // procedure pointers are gone before the bundle object is.
  RecordingCollection collection;
  const AAX_Result result = bundle.Register(collection);
  const BundleInfo& info = bundle.Info();
  std::printf("bundle: %s\n", bundlePath.c_str());
  std::printf("bundle identifier: %s\n", info.identifier.c_str());
  std::printf("bundle version: %s\n", info.version.c_str());
  PrintCollection(collection);
  // Reports and traces are read after Register so that those raised during registration are
  // included. They do not change the exit code.
  for (const AssertReport& r : bundle.Services().Reports())
    std::fprintf(stderr, "quillmere-host scan: assertion from the plug-in: %s:%d: %s (flags %d)\n",
                 r.file.c_str(), r.line, r.note.c_str(), r.flags);
  for (const std::string& t : bundle.Services().Traces())
    std::fprintf(stderr, "quillmere-host scan: trace from the plug-in: %s\n", t.c_str());
  // Exit codes: 0 for success, 1 when the bundle cannot be opened or registered, 2 for wrong
  // arguments.
  if (result != AAX_SUCCESS)
  {
    std::fprintf(stderr, "quillmere-host scan: registration failed with %d (%s)\n", result,
                 ResultName(result));
    return 1;
  }
  return 0;
}

} // namespace host
