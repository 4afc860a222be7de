// Seeds for fuzz_label_record: records of the versions with and without the shadow fields.
#include <fstream>

#include "core/byte_writer.h"
#include "core/encoding.h"
#include "text/label_list.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  for (int version : {108, 121, 122}) {
    orva::TQnLabelList list;
    // Version 108 gets 2, and versions 121 and 122 get 3.
    list.AntiAlias = version < 109 ? 2 : 3;
    list.BorderWidth = 1;
    list.ShadowWidth = 1;
    list.FontSize = 16;
    orva::ByteWriter w;
    // The version is stored as an offset from 100, so 121 becomes the byte 21.
    w.U8(static_cast<uint8_t>(version - 100));
    list.Write(w);
    std::string bytes = w.Take();
    // For 108 and 121, the last 8 bytes of the written record are cut off, giving the layout
    // without the shadow fields. Version 122 keeps them. The CP932 text is then appended after the
    // record.
    if (version < 122) bytes.resize(bytes.size() - 8);
    bytes += orva::Utf8ToCp932("ラベルabc");
    std::ofstream(folder + "/label-" + std::to_string(version), std::ios::binary) << bytes;
  }
  return 0;
}
