/*
 * Stores the surface and media photon maps in a byte layout that does not depend on the machine,
 * and reads them back. Reading and writing go through the fields in the same order, so a change to
 * one side needs the same change on the other. Loading appends to the maps it is given and checks
 * each photon as it arrives; after a failure they may hold part of the file.
 */
#include "render/photons/photon_file.h"

#include <bit>
#include <limits>

#include "base/file_stream.h"
#include "base/replace_file.h"

namespace corvel {
namespace {

// Higher bits of the byte are ignored: 9 is read as axis 1.
constexpr std::uint8_t split_axis_bits = 0x7;
constexpr std::uint32_t most_photons = std::numeric_limits<std::int32_t>::max();

using Bytes = std::array<std::uint8_t, 4>;

Photon read_photon(InputFileStream& file) {
    Photon photon;
    // Coordinates travel as raw bits, so they come back exactly as they were saved.
    for (float& coordinate : photon.position) coordinate = std::bit_cast<float>(FileStream_Read_Word32(file));
    FileStream_Read(file, photon.colour.data(), photon.colour.size());
    Bytes tail{};
    FileStream_Read(file, tail.data(), tail.size());
    photon.split_axis = tail[0] & split_axis_bits;
    photon.theta = static_cast<std::int8_t>(tail[1]);
    photon.phi = static_cast<std::int8_t>(tail[2]);
    return photon;
}

bool is_sound(const Photon& photon) {
    // An angle of -128 would index one place before the table that decodes angles, which starts at
    // -127. The split axis is an index too, and the mask still lets 3 to 7 through.
    constexpr std::int8_t no_angle = std::numeric_limits<std::int8_t>::min();
    return Is_Finite(photon.point()) && photon.split_axis <= Z && photon.theta != no_angle && photon.phi != no_angle;
}

// The count is not trusted with memory: the map grows only by the photons that are really there.
bool read_map(InputFileStream& file, PhotonMap& map) {
    const std::uint32_t count = FileStream_Read_Word32(file);
    if (count > most_photons) return false;
    for (std::uint32_t i = 0; i < count && !file.fail; ++i) {
        map.photons.push_back(read_photon(file));
        if (!is_sound(map.photons.back())) return false;
    }
    return !file.fail;
}

Bytes bytes_of(std::uint32_t word) {
    // The lowest byte goes first whatever the machine's own order: 0x01020304 becomes 4, 3, 2, 1.
    const auto byte = [word](int place) { return static_cast<std::uint8_t>(word >> 8 * place); };
    return {byte(0), byte(1), byte(2), byte(3)};
}

void write_photon(OutputFileStream& file, const Photon& photon) {
    const auto coordinate = [&](Axis axis) { return bytes_of(std::bit_cast<std::uint32_t>(photon.position[axis])); };
    // The fourth byte is not named and so becomes zero.
    const Bytes tail{photon.split_axis, static_cast<std::uint8_t>(photon.theta), static_cast<std::uint8_t>(photon.phi)};
    // Five groups of four bytes make up the 20 of a record.
    const std::array record{coordinate(X), coordinate(Y), coordinate(Z), photon.colour, tail};
    FileStream_Write(file, record.data(), sizeof record);
}

void write_map(OutputFileStream& file, const PhotonMap& map) {
    const Bytes count = bytes_of(static_cast<std::uint32_t>(map.photons.size()));
    FileStream_Write(file, count.data(), count.size());
    for (const Photon& photon : map.photons) write_photon(file, photon);
}

}  // namespace

bool Load_Photon_Maps(const std::string& name, PhotonMaps& maps) {
    const InputStreamPtr file = New_Input_Stream(name, FileKind::Cache);
    return file && read_map(*file, maps.surface) && read_map(*file, maps.media);
}

bool Save_Photon_Maps(const std::string& name, const PhotonMaps& maps) {
    // Refuses before the file is touched, at the same limit that read_map applies to a count.
    if (maps.surface.photons.size() > most_photons || maps.media.photons.size() > most_photons) return false;
    return Replace_File(name, FileKind::Cache, [&](OutputFileStream& file) {
        write_map(file, maps.surface);
        write_map(file, maps.media);
    });
}

}  // namespace corvel
