// Seeds for fuzz_user_settings: fonts, global and title sections, and lines that are problems.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  // The seeds are an empty file, a fonts section mixing LF and CRLF, a file with three leading
  // bytes, a comment and a title section, and a file of keys without values, values without keys,
  // an unclosed header and differently cased names.
  const char* seeds[] = {
      "",
      ("[fonts]\n\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF = Noto Sans CJK JP\r\n"
       "Verdana=DejaVu Sans\n"),
      "\xEF\xBB\xBF; mine\n[global]\nscale = integer\nhotkeys = off\n[title:demo-1c291ca3]\nscale = fit\n",
      "[fonts]\nArial\nTahoma =\n= X\n[broken\n[Global]\n= v\nSCALE=stretch\n[other]\na=b\n",
  };
  int n = 0;
  // The files are named settings-0 to settings-3 in list order.
  for (const char* seed : seeds) std::ofstream(folder + "/settings-" + std::to_string(n++), std::ios::binary) << seed;
  return 0;
}
