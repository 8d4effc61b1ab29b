<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>First</name>
    <message>
        <location filename="a.cpp" line="1"/>
        <source>两行
文字</source>
        <translation>Two
lines</translation>
    </message>
    <message>
        <source>逗号,和"引号" &amp; &lt;tag&gt;</source>
        <translation type="unfinished">comma, "quotes"</translation>
    </message>
</context>
<context>
    <name>Second</name>
    <message>
        <source>逗号,和"引号" &amp; &lt;tag&gt;</source>
        <comment>later wins</comment>
        <translation>second</translation>
    </message>
    <message><translation>no source</translation></message>
</context>
</TS>
