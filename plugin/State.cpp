/*
 * Saves and restores plug-in state as two consecutive parts, editor state first, then parameters;
 * the reader must follow that order.
 */
#include "plugin/Quillmere.h"

bool Quillmere::SerializeState(iplug::IByteChunk& chunk) const
{
  SerializeEditorState(chunk);
  SerializeParams(chunk);
  return true;
}

int Quillmere::UnserializeState(const iplug::IByteChunk& chunk, int startPos)
{
  // The returned position is where the parameters start.
  const int pos = UnserializeEditorState(chunk, startPos);
  return UnserializeParams(chunk, pos);
}
