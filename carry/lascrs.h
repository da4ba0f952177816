#pragma once
// The coordinate system of the target, written into a carried LAS file as
// its version expects it, looked up in PROJ's database.

#include <cstdint>
#include <string>
#include <vector>

namespace orthavion {

/// A coordinate system of the EPSG register, in the two forms of LAS.
struct LasCrs {
  int epsg = 0;
  std::string wkt;  ///< OGC WKT (1), as LAS 1.4 holds it
  /// The GeoTIFF key directory (GTModelType, GTRasterType, ProjectedCSType
  /// or GeographicType, VerticalCSType of a compound system), as LAS 1.0
  /// to 1.3 hold it; empty when the system has no such keys (a geocentric
  /// one).
  std::vector<std::uint16_t> geoKeys;
};

/// Looks up EPSG:`code` in PROJ's database. Throws `Error` "Unbekanntes
/// Koordinatensystem: EPSG:<code>" when it holds no coordinate system of
/// that code.
LasCrs LookUpLasCrs(int code);

/// The VLRs that name `crs` in a file of version 1.`versionMinor`: the WKT
/// (2112) for 1.4, the GeoTIFF keys (34735) before. Throws `Error` for a
/// system without GeoTIFF keys in a file before 1.4.
std::string LasCrsVlrs(const LasCrs& crs, unsigned versionMinor);

}  // namespace orthavion
