#pragma once

#include <QObject>
#include <QString>

// The note export's lasting choices, in the user-defaults file "export_midi_ini". Every
// getter reads the file again (the field only stands in for a missing key); every setter
// writes and emits, also when the value did not change. The constructor only sets the
// defaults. A stored int without enumerator reads as the option's default and is left in the
// file as it is. GUI thread only.
class ExportMidiConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool graphemeIncluded READ graphemeIncluded WRITE setGraphemeIncluded NOTIFY
            graphemeIncludedChanged)
    Q_PROPERTY(
        bool phoneIncluded READ phoneIncluded WRITE setPhoneIncluded NOTIFY phoneIncludedChanged)
    Q_PROPERTY(Method method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(Format format READ format WRITE setFormat NOTIFY formatChanged)

public:
    enum class Method : qint32 { MergeTracks = 0, SplitTracks = 1 };
    Q_ENUM(Method)
    enum class Format : qint32 { Midi = 0, UfData = 1 };
    Q_ENUM(Format)

    static inline const QString kSettingsFile = QStringLiteral("export_midi_ini");
    static inline const QString kGroup = QStringLiteral("export_midi_group");
    static inline const QString kGraphemeKey = QStringLiteral("export_midi_grapheme_key");
    static inline const QString kPhoneKey = QStringLiteral("export_midi_phone_key");
    static inline const QString kMethodKey = QStringLiteral("export_midi_method_key");
    static inline const QString kFormatKey = QStringLiteral("export_midi_format_key");

    explicit ExportMidiConfig(QObject *parent = nullptr);
    ~ExportMidiConfig() override;

    static QString settingsFilePath();

    // Not const: each refreshes its field from the file.
    bool graphemeIncluded();
    bool phoneIncluded();
    Method method();
    Format format();

    void setGraphemeIncluded(bool included);
    void setPhoneIncluded(bool included);
    void setMethod(Method method);
    void setFormat(Format format);

Q_SIGNALS:
    void graphemeIncludedChanged();
    void phoneIncludedChanged();
    void methodChanged();
    void formatChanged();

private:
    bool m_graphemeIncluded = true;
    bool m_phoneIncluded = false;
    Method m_method = Method::MergeTracks;
    Format m_format = Format::Midi;
};
