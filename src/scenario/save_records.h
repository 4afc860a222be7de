#pragma once
// What the save data needs from the layers above the scenario: the scene and the history in a
// game entry, the read marks and the image cache's decoding mode in the status entry. The
// components fill it in at start-up.
//
// A game is loaded all or nothing: the records are first read into fresh objects, which replace
// the running ones only once the whole entry has been read (CommitGame); a damaged entry leaves
// the running game untouched (DiscardGame).

#include <cstdint>
#include <memory>
#include <string>

#include "scenario/call_stack.h"

namespace orva {

class ByteReader;
class ByteWriter;
class EventSender;

// The two names of the save file: the one it is read from and the one the next write goes to.
// They differ only while a read-only save of the title folder is in use.
struct SaveFiles {
  std::string read_path;
  std::string write_path;
};

class SaveRecords {
 public:
  virtual ~SaveRecords() = default;

  virtual void WriteScene(ByteWriter& writer) const = 0;
  virtual void WriteHistory(ByteWriter& writer) const = 0;
  // Read into fresh objects, held until CommitGame or DiscardGame. Raise EOrvaError.
  virtual void ReadScene(ByteReader& reader, int32_t version) = 0;
  virtual void ReadHistory(ByteReader& reader, int32_t version) = 0;
  // Finds senders among the components of the scene ReadScene read.
  virtual SenderLookup ReadSceneSenders() = 0;
  // Puts what was read in place of the running scene and history; message boxes rebuild their
  // pages, and media of the restored components start from here on.
  virtual void CommitGame() = 0;
  virtual void DiscardGame() = 0;

  // Whether the status entry's parts exist (the read marks and the image cache).
  virtual bool HasStatusParts() const = 0;
  virtual void WriteReadMarks(ByteWriter& writer) const = 0;
  // Replaces the read marks with the record of a status entry of that version (none before 100).
  virtual void ReadReadMarks(ByteReader& reader, int32_t status_version) = 0;
  virtual uint8_t ImageMode() const = 0;
  virtual void SetImageMode(uint8_t mode) = 0;
};

}  // namespace orva
