// rigtool's commands: dump a mold3 file through the Core, check a character folder through the
// Core and the framework.
#pragma once
#include <string>
#include <vector>

namespace rigtool {

// Prints the file's version, parameters, parts and drawables (bounds at the given ID=VALUE
// parameter values) as one JSON document; 0, or 1 with the Core's reason on stderr.
int DumpMold(const std::string& path, const std::vector<std::string>& assignments);
// Prints a motion's curves sampled every `step` seconds from 0 to its duration, and its events, as
// one JSON document; 0, or 1 when the framework refuses the file.
int DumpMotion(const std::string& path, float step);
// Reads every Rig2D file of the folder back; 0 when all are accepted, else 1.
int CheckFolder(const std::string& folder);

}  // namespace rigtool
