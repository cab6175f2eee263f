#include "TListingIconProvider.h"

#include <QDir>
#include <QFileInfo>

QIcon TListingIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) {
        return icon(Drive);
    }
    return icon(info.isDir() ? Folder : File);
}

// A folder's type needs no reading in Qt's provider; a file's type comes from
// its name's extension, in the user's language like Qt's.
QString TListingIconProvider::type(const QFileInfo& info) const {
    if (!info.isFile()) {
        return QFileIconProvider::type(info);
    }
    const QMimeType mimeType =
        mimeTypes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
}
