/*
 * Turns errno values into German message texts and builds the errors that name a file by its
 * absolute path. IoErrorText gives short texts for reads and writes. OsReasonText gives the
 * reasons that follow "cannot open" or "cannot create", after RefineOpenError has told a missing
 * folder apart from a missing file. FullFileNameText is the single form of a name that the
 * messages print, which lets ConcerningFile see that a text already names its file.
 */
#include "text/fileerror.h"

#include <cerrno>
#include <filesystem>

#include "base/error.h"
#include "base/texts.h"
#include "text/codepage.h"

namespace orthavion {

std::string IoErrorText(int err) {
  switch (err) {
    case ENOENT:
      return std::string(texts::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return std::string(texts::kInvalidFileName);
    case EMFILE:
    case ENFILE:
      return std::string(texts::kTooManyOpenFiles);
    case ENXIO:
      return std::string(texts::kReasonNoReader);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return std::string(texts::kAccessDenied);
    default:
      // Any other number is shown after the prefix; e.g. err 5 gives the prefix followed by 5.
      return std::string(texts::kIoErrorPrefix) + std::to_string(err);
  }
}

void RaiseIoError(int err) { throw Error(IoErrorText(err)); }

std::string OsReasonText(int err) {
  switch (err) {
    case ENOENT:
      return std::string(texts::kReasonFileNotFound);
    case ENOTDIR:
      return std::string(texts::kReasonPathNotFound);
    case EACCES:
    case EPERM:
    case EISDIR:
      return std::string(texts::kReasonAccessDenied);
    case EROFS:
      return std::string(texts::kReasonReadOnly);
    case ENOSPC:
    case EDQUOT:
      return std::string(texts::kReasonDiskFull);
    case ENAMETOOLONG:
      return std::string(texts::kReasonNameTooLong);
    case EMFILE:
    case ENFILE:
      return std::string(texts::kReasonCannotOpen);
    case EINVAL:
      return std::string(texts::kReasonBadSyntax);
    case ENODEV:
      return std::string(texts::kReasonNotAFile);
    case ENXIO:
      return std::string(texts::kReasonNoReader);
    default:
      return std::string(texts::kReasonOsErrorPrefix) + std::to_string(err);
  }
}

int RefineOpenError(const std::string& fileName, int err) {
  if (fileName.empty()) return EINVAL;
  if (err != ENOENT) return err;
  const std::filesystem::path parent = std::filesystem::path(fileName).parent_path();
  std::error_code ec;
  // E.g. /nope/a.txt with ENOENT and no folder /nope gives ENOTDIR, while a bare a.txt has no
  // parent and keeps ENOENT. A parent that cannot be examined counts as missing, because
  // is_directory returns false on error.
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) return ENOTDIR;
  return err;
}

std::string FullFileNameText(const std::string& fileName) {
  if (fileName.empty()) return fileName;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
  // lexically_normal works on the text only, so /w/./x/../a.txt becomes /w/a.txt whether or not
  // the folders exist.
  return FileNameText(ec ? fileName : full.lexically_normal().string());
}

std::string QuotedFileNameText(const std::string& fileName) {
  return texts::Joined({"„", FullFileNameText(fileName), "“"});
}

Error ConcerningFile(const Error& e, const std::string& fileName, std::string_view role) {
  const std::string_view text = e.what();
  if (fileName.empty()) return Error(texts::Joined({text, "\n", texts::NoFileNameText(role)}));
  // Errors from RaiseCannotOpen and RaiseCannotCreate contain this full name and come back
  // unchanged, so the file is not named twice.
  if (text.find(FullFileNameText(fileName)) != std::string_view::npos) return e;
  return Error(texts::Joined({text, "\n", texts::ConcernsFileText(QuotedFileNameText(fileName))}));
}

void RaiseCannotOpen(const std::string& fileName, int err) {
  throw Error(texts::CannotOpenText(FullFileNameText(fileName),
                                    OsReasonText(RefineOpenError(fileName, err))));
}

void RaiseCannotCreate(const std::string& fileName, int err) {
  throw Error(texts::CannotCreateText(FullFileNameText(fileName), OsReasonText(err)));
}

}  // namespace orthavion
