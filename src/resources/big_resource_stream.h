#pragma once
// TQnBigResourceStream: a resource of a program file read in place, as a read-only big stream
// whose position 0 is the resource's first byte. Nothing is copied: reads go to the file.

#include <cstdint>
#include <memory>
#include <string>

#include "resources/big_stream.h"

namespace orva {

class TQnBigResourceStream : public TQnBigStream {
 public:
  // The bytes start .. start + size of file, which must lie in it.
  TQnBigResourceStream(std::unique_ptr<TQnBigStream> file, int64_t start, int64_t size, std::string name,
                       std::string type);

  int64_t GetSize() override { return size_; }
  int64_t GetPosition() override { return position_; }
  // Lowered to the size when beyond it.
  void SetPosition(int64_t position) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t CopyTo(Stream& destination, int64_t count) override;

  int64_t Start() const { return start_; }
  const std::string& ResourceName() const { return name_; }
  const std::string& ResourceType() const { return type_; }

 private:
  std::unique_ptr<TQnBigStream> file_;
  int64_t start_;
  int64_t size_;
  int64_t position_ = 0;
  std::string name_;
  std::string type_;
};

}  // namespace orva
