#include "core/tables/dynamic_library.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../file_text.h"

// Stands in for the engine as the run relies on it: reads "names.dat" from the
// current folder and the data file named there, and writes the three result
// files under the names it gives. The data file's title names the plot-data
// fixture to copy; "none" writes no plot-data file. Each call is recorded in
// "engine_calls.txt" beside "names.dat", and the "names.dat" it found is kept
// as "names_seen.dat".

extern "C" int32_t TOLVAR_STDCALL _ITOLVAR(int32_t argument)
{
    const std::string names = ReadBytes("names.dat");
    std::ofstream("names_seen.dat", std::ios::binary) << names;
    const Lines files = SplitLinesAnyEnd(names);
    const Lines data = files.empty() ? files : SplitLinesAnyEnd(ReadBytes(files[0]));
    const std::string title = data.empty() ? "" : data[0];
    std::ofstream("engine_calls.txt", std::ios::binary | std::ios::app)
        << argument << ' ' << std::filesystem::current_path().string() << ' ' << title << '\n';
    if (files.size() < 4 || data.empty())
        return 1;

    std::ofstream(files[1], std::ios::binary) << "report of " << title << "\r\n";
    std::ofstream(files[3], std::ios::binary) << "notes of " << title << "\r\n";
    if (title != "none")
        std::filesystem::copy_file(std::string(RUN_ENGINE_FIXTURES) + "/" + title, files[2],
                                   std::filesystem::copy_options::overwrite_existing);
    return 0;
}
