/*
 * Maps each project file error code to a translated text and stores that text in the save
 * exception.
 */
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"

#include <QCoreApplication>

namespace ProjectFileIO {

QString errorString(Error error)
{
    // With no default label, a compiler can warn about a code that lacks a case; such a value
    // reaches the null string below.
    switch (error) {
    case NoError:
        return QCoreApplication::translate("ProjectFileIO", "无错误");
    case CannotOpenFile:
        return QCoreApplication::translate("ProjectFileIO", "无法打开文件");
    case NotSupportedCryptoVersion:
        return QCoreApplication::translate("ProjectFileIO", "工程容器版本不支持");
    case NotSupportedFileVersion:
        return QCoreApplication::translate("ProjectFileIO", "工程内容版本不支持");
    case InvalidFile:
        return QCoreApplication::translate("ProjectFileIO", "工程内容无效");
    case WriteFail:
        return QCoreApplication::translate("ProjectFileIO", "写入文件时遇到错误");
    case CompressionFail:
        return QCoreApplication::translate("ProjectFileIO", "容器压缩相关错误");
    case CryptoFail:
        return QCoreApplication::translate("ProjectFileIO", "容器解密相关错误");
    }
    return {};
}

// The text is translated once, at construction, so clones carry the same message.
ProjectSaveFailedException::ProjectSaveFailedException(Error error)
    : m_error(error)
    , m_message(errorString(error))
{ }

} // namespace ProjectFileIO
