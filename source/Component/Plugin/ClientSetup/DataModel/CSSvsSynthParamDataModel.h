/*
 * Declares the synthesis lengths as Qt properties, each made of a getter, a setter, a change
 * signal and a field with a built-in value. Code that knows only the meta-object can reach a
 * length by its property name, while C++ callers use the typed methods. A setter that receives the
 * value already held, built-in or not, emits nothing, so a missing signal does not mean that the
 * value was never supplied.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Segmentation limits of synthesis, lengths in seconds. The constructor holds the
// built-in values, which stay wherever the server sends none.
// GUI thread.
class CSSvsSynthParamDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(double brAddLen READ brAddLen WRITE setBrAddLen NOTIFY brAddLenChanged)
    Q_PROPERTY(double brMaxLen READ brMaxLen WRITE setBrMaxLen NOTIFY brMaxLenChanged)
    Q_PROPERTY(double brMinLen READ brMinLen WRITE setBrMinLen NOTIFY brMinLenChanged)
    Q_PROPERTY(
        double brIntervalLen READ brIntervalLen WRITE setBrIntervalLen NOTIFY brIntervalLenChanged)
    Q_PROPERTY(double noteMinLen READ noteMinLen WRITE setNoteMinLen NOTIFY noteMinLenChanged)
    Q_PROPERTY(double pieceMaxLen READ pieceMaxLen WRITE setPieceMaxLen NOTIFY pieceMaxLenChanged)
    Q_PROPERTY(
        double pieceSpaceLen READ pieceSpaceLen WRITE setPieceSpaceLen NOTIFY pieceSpaceLenChanged)
    Q_PROPERTY(double consonantMaxLen READ consonantMaxLen WRITE setConsonantMaxLen NOTIFY
            consonantMaxLenChanged)
    Q_PROPERTY(double vowelMinLen READ vowelMinLen WRITE setVowelMinLen NOTIFY vowelMinLenChanged)

public:
    // Q_INVOKABLE lets QMetaObject::newInstance build the model from its meta-object; a plain
    // constructor could not be called that way.
    Q_INVOKABLE explicit CSSvsSynthParamDataModel(QObject *parent = nullptr);
    ~CSSvsSynthParamDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSSvsSynthParamDataModel *fromJsonObject(const QJsonObject &json);
    static CSSvsSynthParamDataModel *fromJsonString(const QString &json);

    // Has to be kept in step with the Q_PROPERTY names above, since it refers to them as plain
    // strings that the compiler does not check.
    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    double brAddLen() const;
    void setBrAddLen(double brAddLen);
    double brMaxLen() const;
    void setBrMaxLen(double brMaxLen);
    double brMinLen() const;
    void setBrMinLen(double brMinLen);
    double brIntervalLen() const;
    void setBrIntervalLen(double brIntervalLen);
    double noteMinLen() const;
    void setNoteMinLen(double noteMinLen);
    double pieceMaxLen() const;
    void setPieceMaxLen(double pieceMaxLen);
    double pieceSpaceLen() const;
    void setPieceSpaceLen(double pieceSpaceLen);
    double consonantMaxLen() const;
    void setConsonantMaxLen(double consonantMaxLen);
    double vowelMinLen() const;
    void setVowelMinLen(double vowelMinLen);

Q_SIGNALS:
    // The signals carry no value; a receiver reads the getter, which already returns the new
    // length.
    void brAddLenChanged();
    void brMaxLenChanged();
    void brMinLenChanged();
    void brIntervalLenChanged();
    void noteMinLenChanged();
    void pieceMaxLenChanged();
    void pieceSpaceLenChanged();
    void consonantMaxLenChanged();
    void vowelMinLenChanged();

private:
    // In-class values apply however the object is built, so a model made by getSynthParam of
    // ClientSetUpDataModel starts with the same lengths as any other. Here brMinLen (0.2) lies
    // below brMaxLen (1.2), an order that supplied values have to keep themselves.
    double m_brAddLen = 0.3;
    double m_brMaxLen = 1.2;
    double m_brMinLen = 0.2;
    double m_brIntervalLen = 3.0;
    double m_noteMinLen = 0.02;
    double m_pieceMaxLen = 18.0;
    double m_pieceSpaceLen = 1.2;
    double m_consonantMaxLen = 3.0;
    // The shortest of the built-in lengths: 0.01 s is 10 ms, half of noteMinLen.
    double m_vowelMinLen = 0.01;
};
