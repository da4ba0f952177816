/*
 * Turns an EPSG code into what a LAS file records about its coordinate system. LookUpLasCrs reads
 * the system from PROJ's database and keeps its one-line WKT and a GeoTIFF key directory.
 * LasCrsVlrs then builds the VLR for a file version: the WKT from minor version 4 on, the keys
 * below that. Each PROJ context and object is held in a unique_ptr, so it is destroyed on every
 * path, the throws included.
 */
#include "carry/lascrs.h"

#include <proj.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/error.h"
#include "base/fpcheck.h"
#include "carry/byteorder.h"
#include "carry/carrytexts.h"
#include "carry/lasrecords.h"

namespace orthavion {

namespace {

// GeoTIFF keys and values (GeoTIFF 1.0).
constexpr std::uint16_t kGTModelType = 1024, kGTRasterType = 1025, kGeographicType = 2048,
                        kProjectedCSType = 3072, kVerticalCSType = 4096;
constexpr std::uint16_t kModelProjected = 1, kModelGeographic = 2, kRasterPixelIsArea = 1;

struct ContextDeleter {
  void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct ObjectDeleter {
  void operator()(PJ* p) const { proj_destroy(p); }
};
using Context = std::unique_ptr<PJ_CONTEXT, ContextDeleter>;
using Object = std::unique_ptr<PJ, ObjectDeleter>;

bool IsGeographic(PJ_TYPE type) {
  return type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS;
}

/// The EPSG code of `crs`, 0 when it has none.
int EpsgCode(PJ* crs) {
  const char* authority = proj_get_id_auth_name(crs, 0);
  const char* code = proj_get_id_code(crs, 0);
  if (authority == nullptr || code == nullptr || std::string_view(authority) != "EPSG") return 0;
  return std::atoi(code);
}

/// Adds the keys of the horizontal system `crs`; false when it is neither
/// projected nor geographic.
bool AddHorizontalKeys(PJ* crs, std::vector<std::uint16_t>& keys) {
  const PJ_TYPE type = proj_get_type(crs);
  const int code = EpsgCode(crs);
  // A key value has 16 bits, so a code outside 1 to 65535 cannot be written and the system gets no
  // keys.
  if (code <= 0 || code > 65535) return false;
  if (type == PJ_TYPE_PROJECTED_CRS) {
    // Each key is four numbers: the key, location 0 for a value held in the entry itself, a count
    // of 1, and the value. Three keys make twelve numbers.
    keys.insert(keys.end(), {kGTModelType, 0, 1, kModelProjected, kGTRasterType, 0, 1, kRasterPixelIsArea,
                             kProjectedCSType, 0, 1, static_cast<std::uint16_t>(code)});
    return true;
  }
  if (IsGeographic(type)) {
    keys.insert(keys.end(), {kGTModelType, 0, 1, kModelGeographic, kGTRasterType, 0, 1, kRasterPixelIsArea,
                             kGeographicType, 0, 1, static_cast<std::uint16_t>(code)});
    return true;
  }
  return false;
}

/// The key directory of `crs`, empty when GeoTIFF has no keys for it.
std::vector<std::uint16_t> GeoKeys(PJ_CONTEXT* ctx, PJ* crs) {
  std::vector<std::uint16_t> keys;
  // A compound system needs both parts: a horizontal part that passes AddHorizontalKeys, and a
  // vertical part with an EPSG code that fits 16 bits. If either fails, there are no keys at all.
  if (proj_get_type(crs) == PJ_TYPE_COMPOUND_CRS) {
    const Object horizontal(proj_crs_get_sub_crs(ctx, crs, 0));
    const Object vertical(proj_crs_get_sub_crs(ctx, crs, 1));
    const int verticalCode = vertical ? EpsgCode(vertical.get()) : 0;
    if (!horizontal || !AddHorizontalKeys(horizontal.get(), keys) || verticalCode <= 0 ||
        verticalCode > 65535)
      return {};
    keys.insert(keys.end(), {kVerticalCSType, 0, 1, static_cast<std::uint16_t>(verticalCode)});
  } else if (!AddHorizontalKeys(crs, keys)) {
    return {};
  }
  // The directory's header: version 1, revision 1.0, the number of keys.
  keys.insert(keys.begin(), {1, 1, 0, static_cast<std::uint16_t>(keys.size() / 4)});
  return keys;
}

}  // namespace

LasCrs LookUpLasCrs(int code) {
  // PROJ's arithmetic is no part of the command's.
  const FpFlagsKept kept;
  // ctx is declared before crs, so crs is destroyed first, while its context still exists.
  const Context ctx(proj_context_create());
  if (!ctx) throw Error(texts::UnknownCrsText(code));
  proj_log_level(ctx.get(), PJ_LOG_NONE);
  const std::string name = std::to_string(code);
  const Object crs(proj_create_from_database(ctx.get(), "EPSG", name.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
  if (!crs) throw Error(texts::UnknownCrsText(code));
  // One line, as LAS readers take it.
  const char* const options[] = {"MULTILINE=NO", nullptr};
  // wkt belongs to crs. The return copies it into the result before crs is destroyed.
  const char* wkt = proj_as_wkt(ctx.get(), crs.get(), PJ_WKT1_GDAL, options);
  if (wkt == nullptr) throw Error(texts::UnknownCrsText(code));
  return {code, wkt, GeoKeys(ctx.get(), crs.get())};
}

std::string LasCrsVlrs(const LasCrs& crs, unsigned versionMinor) {
  if (versionMinor >= 4) {
    // The WKT with its terminating NUL.
    return LasVlr(kLasProjection, 2112, "OGC COORDINATE SYSTEM WKT",
                  std::string_view(crs.wkt.c_str(), crs.wkt.size() + 1));
  }
  if (crs.geoKeys.empty()) throw Error(texts::CrsWithoutGeoKeysText(crs.epsg));
  // Each number takes two bytes, stored little-endian by Store's default order. Sixteen numbers
  // make a 32-byte payload.
  std::string payload(2 * crs.geoKeys.size(), '\0');
  for (std::size_t i = 0; i < crs.geoKeys.size(); ++i) Store(payload.data() + 2 * i, crs.geoKeys[i]);
  return LasVlr(kLasProjection, 34735, "GeoTIFF GeoKeyDirectoryTag", payload);
}

}  // namespace orthavion
