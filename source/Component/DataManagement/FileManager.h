#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Where the application keeps its files, and the folder and file operations the program
// shares. No state: every path is formed anew on each call (from HOME, the temporary
// folder and the signed-in user), paths use "/" and have no trailing "/". Folders made
// here are readable by the user only. Hidden entries are never listed.
// Any thread, except getUserSingerLibraryPath: it reads the signed-in user, GUI thread only.
class FileManager
{
public:
    // The data folder "QOV_Studio" in the home folder and the folders inside it.
    static QString getEngineerFolderPath();
    static QString getUserDefaultsFolderPath();
    static QString getTempDownloadFolderPath();
    static QString getTempComposeParamFolderPath();
    static QString getTempComposeAudioFolderPath();
    static QString getCrashDumpFolderPath();
    static QString getUserInfoFolderPath();
    // "library/<user id>" in the user folder; just "library" when nobody is signed in.
    static QString getUserSingerLibraryPath();
    static QString getLogFolderPath();
    static QString getSensorsStagingPath();
    static QString getVisualAnalyticsPath();
    static QString getClientSetUpFolderPath();
    // Created, with its missing parents, when missing.
    static QString getTempProjectFolderPath();
    static QString getDefaultExportFolderPath();

    static QString getSystemTempFolderPath();
    // "Feedback" in the user's private temporary folder (UserTemporaryFolder); creates
    // nothing.
    static QString getFeedbackFolderPath();

    // The folder of the executable and the bundle's "../Resources" beside it.
    static QString getAppBundleFolderPath();
    static QDir getAppResourceFolderDir();
    static QString getAppResourceFolderPath();

    // At start-up, before anything reads or writes there: the data folder and each folder
    // in it that the program uses are made owner-only where they let others in (see
    // PrivateFolder::secure). False when one of them is not a folder of this user; it is
    // then left as it is and its settings and hand-over files are ignored.
    static bool securePrivateFolders();

    // Creates a missing folder with its missing parents; a failure shows when the caller
    // writes there.
    static void makeSureFolderExists(const QString &path);

    // folder + "/" + name of each sub-folder, sorted by name (case-sensitive).
    static QStringList getDirs(const QString &folder);
    // Absolute paths of the sub-folders, sorted by name ignoring case.
    static QStringList getSubFoldersOfFolderPath(const QString &folder);
    // Absolute paths of the readable files whose names match one of the wildcard filters
    // (such as "*.qovlog"), sorted by name. No filters match nothing.
    static QStringList getFilteredFilesOfFolderPath(
        const QString &folder, const QStringList &nameFilters);

    // Removes a file, a symbolic link (never what it points to) or a folder with everything
    // in it. False for an empty or missing path and when anything could not be removed.
    static bool deleteFileOrFolder(const QString &path);
    // Empties the folder of its visible entries and removes it; true when the folder is
    // gone (also when it never existed). Hidden entries stay, and then so does the folder.
    // Links are removed, never followed.
    static bool deleteDir(const QString &folder);
    // Copies the tree of the source folder into the target folder (made when missing, its
    // parent must exist), hidden entries included. Files replace target files of the same
    // name; target entries the source lacks stay. Symbolic links are copied as links.
    // Stops at the first failure with false; what was copied until then stays.
    static bool copyDirFiles(const QString &sourceFolder, const QString &targetFolder);

    // Seconds since 1970-01-01 UTC; 0 for an empty path or a missing file.
    static qint64 getFileModifyTime(const QString &path);
    // Removes the files of the folder whose path ends with the suffix and does not contain
    // keptText (both case-sensitive). Nothing for an empty folder path or suffix.
    static void deleteFilterFile(
        const QString &folder, const QString &keptText, const QString &suffix);
};
