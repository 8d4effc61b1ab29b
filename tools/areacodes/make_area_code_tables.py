#!/usr/bin/env python3
"""Writes the login windows' two tables of international calling codes:

- mobile_area_code.json: the rows of the area-code menu, [{"cn", "code", "en"}], in ascending
  numeric order of the code (rows that share a code keep the order below);
- system_locale_area_code.json: {territory: code}, keyed by the names of Qt's QLocale::Country
  enumerators, for the default code of a user who never signed in. AnyTerritory (the C and
  POSIX locales) maps to "0", which the program reads as "no code".

Calling codes are public facts (ITU-T E.164 assignments); members of the North American
numbering plan other than Canada and the United States are written as 1 followed by their
three-digit area code.

    python3 tools/areacodes/make_area_code_tables.py [resources folder]
"""
import json
import os
import sys

# (code, English name, Simplified Chinese name), in menu order.
ROWS = [
    ("1", "United States", "美国"),
    ("1", "Canada", "加拿大"),
    ("7", "Russia", "俄罗斯"),
    ("7", "Kazakhstan", "哈萨克斯坦"),
    ("20", "Egypt", "埃及"),
    ("27", "South Africa", "南非"),
    ("30", "Greece", "希腊"),
    ("31", "Netherlands", "荷兰"),
    ("32", "Belgium", "比利时"),
    ("33", "France", "法国"),
    ("34", "Spain", "西班牙"),
    ("36", "Hungary", "匈牙利"),
    ("39", "Italy", "意大利"),
    ("40", "Romania", "罗马尼亚"),
    ("41", "Switzerland", "瑞士"),
    ("43", "Austria", "奥地利"),
    ("44", "United Kingdom", "英国"),
    ("45", "Denmark", "丹麦"),
    ("46", "Sweden", "瑞典"),
    ("47", "Norway", "挪威"),
    ("48", "Poland", "波兰"),
    ("49", "Germany", "德国"),
    ("51", "Peru", "秘鲁"),
    ("52", "Mexico", "墨西哥"),
    ("53", "Cuba", "古巴"),
    ("54", "Argentina", "阿根廷"),
    ("55", "Brazil", "巴西"),
    ("56", "Chile", "智利"),
    ("57", "Colombia", "哥伦比亚"),
    ("58", "Venezuela", "委内瑞拉"),
    ("60", "Malaysia", "马来西亚"),
    ("61", "Australia", "澳大利亚"),
    ("62", "Indonesia", "印度尼西亚"),
    ("63", "Philippines", "菲律宾"),
    ("64", "New Zealand", "新西兰"),
    ("65", "Singapore", "新加坡"),
    ("66", "Thailand", "泰国"),
    ("81", "Japan", "日本"),
    ("82", "South Korea", "韩国"),
    ("84", "Vietnam", "越南"),
    ("86", "China", "中国"),
    ("90", "Turkey", "土耳其"),
    ("91", "India", "印度"),
    ("92", "Pakistan", "巴基斯坦"),
    ("93", "Afghanistan", "阿富汗"),
    ("94", "Sri Lanka", "斯里兰卡"),
    ("95", "Myanmar", "缅甸"),
    ("98", "Iran", "伊朗"),
    ("212", "Morocco", "摩洛哥"),
    ("213", "Algeria", "阿尔及利亚"),
    ("216", "Tunisia", "突尼斯"),
    ("218", "Libya", "利比亚"),
    ("220", "Gambia", "冈比亚"),
    ("221", "Senegal", "塞内加尔"),
    ("222", "Mauritania", "毛里塔尼亚"),
    ("223", "Mali", "马里"),
    ("224", "Guinea", "几内亚"),
    ("225", "Ivory Coast", "象牙海岸"),
    ("226", "Burkina Faso", "布基纳法索"),
    ("227", "Niger", "尼日尔"),
    ("228", "Togo", "多哥"),
    ("229", "Benin", "贝宁"),
    ("230", "Mauritius", "毛里求斯"),
    ("231", "Liberia", "利比里亚"),
    ("232", "Sierra Leone", "塞拉利昂"),
    ("233", "Ghana", "加纳"),
    ("234", "Nigeria", "尼日利亚"),
    ("235", "Chad", "乍得"),
    ("236", "Central African Republic", "中非共和国"),
    ("237", "Cameroon", "喀麦隆"),
    ("238", "Cape Verde", "开普"),
    ("239", "Sao Tome and Principe", "圣多美和普林西比"),
    ("240", "Equatorial Guinea", "赤道几内亚"),
    ("241", "Gabon", "加蓬"),
    ("242", "Republic Of The Congo", "刚果共和国"),
    ("243", "Democratic Republic of the Congo", "刚果民主共和国"),
    ("244", "Angola", "安哥拉"),
    ("245", "Guinea-Bissau", "几内亚比绍"),
    ("248", "Seychelles", "塞舌尔"),
    ("249", "Sudan", "苏丹"),
    ("250", "Rwanda", "卢旺达"),
    ("251", "Ethiopia", "埃塞俄比亚"),
    ("252", "Somalia", "索马里"),
    ("253", "Djibouti", "吉布提"),
    ("254", "Kenya", "肯尼亚"),
    ("255", "Tanzania", "坦桑尼亚"),
    ("256", "Uganda", "乌干达"),
    ("257", "Burundi", "布隆迪"),
    ("258", "Mozambique", "莫桑比克"),
    ("260", "Zambia", "赞比亚"),
    ("261", "Madagascar", "马达加斯加"),
    ("262", "Reunion", "留尼汪"),
    ("263", "Zimbabwe", "津巴布韦"),
    ("264", "Namibia", "纳米比亚"),
    ("265", "Malawi", "马拉维"),
    ("266", "Lesotho", "莱索托"),
    ("267", "Botswana", "博茨瓦纳"),
    ("268", "Swaziland", "斯威士兰"),
    ("269", "Comoros", "科摩罗"),
    ("269", "Mayotte", "马约特"),
    ("297", "Aruba", "阿鲁巴"),
    ("298", "Faroe Islands", "法罗群岛"),
    ("299", "Greenland", "格陵兰"),
    ("350", "Gibraltar", "直布罗陀"),
    ("351", "Portugal", "葡萄牙"),
    ("352", "Luxembourg", "卢森堡"),
    ("353", "Ireland", "爱尔兰"),
    ("354", "Iceland", "冰岛"),
    ("355", "Albania", "阿尔巴尼亚"),
    ("356", "Malta", "马耳他"),
    ("357", "Cyprus", "塞浦路斯"),
    ("358", "Finland", "芬兰"),
    ("359", "Bulgaria", "保加利亚"),
    ("370", "Lithuania", "立陶宛"),
    ("371", "Latvia", "拉脱维亚"),
    ("372", "Estonia", "爱沙尼亚"),
    ("373", "Moldova", "摩尔多瓦"),
    ("374", "Armenia", "亚美尼亚"),
    ("375", "Belarus", "白俄罗斯"),
    ("376", "Andorra", "安道尔"),
    ("377", "Monaco", "摩纳哥"),
    ("378", "San Marino", "圣马力诺"),
    ("380", "Ukraine", "乌克兰"),
    ("381", "Serbia", "塞尔维亚"),
    ("382", "Montenegro", "黑山"),
    ("385", "Croatia", "克罗地亚"),
    ("386", "Slovenia", "斯洛文尼亚"),
    ("387", "Bosnia and Herzegovina", "波斯尼亚和黑塞哥维那"),
    ("389", "Macedonia", "马其顿"),
    ("420", "Czech", "捷克"),
    ("421", "Slovakia", "斯洛伐克"),
    ("423", "Liechtenstein", "列支敦士登"),
    ("501", "Belize", "伯利兹"),
    ("502", "Guatemala", "瓜地马拉"),
    ("503", "El Salvador", "萨尔瓦多"),
    ("504", "Honduras", "洪都拉斯"),
    ("505", "Nicaragua", "尼加拉瓜"),
    ("506", "Costa Rica", "哥斯达黎加"),
    ("507", "Panama", "巴拿马"),
    ("508", "Saint Pierre and Miquelon", "圣皮埃尔和密克隆"),
    ("509", "Haiti", "海地"),
    ("590", "Guadeloupe", "瓜德罗普"),
    ("591", "Bolivia", "玻利维亚"),
    ("592", "Guyana", "圭亚那"),
    ("593", "Ecuador", "厄瓜多尔"),
    ("594", "French Guiana", "法属圭亚那"),
    ("595", "Paraguay", "巴拉圭"),
    ("596", "Martinique", "马提尼克"),
    ("597", "Suriname", "苏里南"),
    ("598", "Uruguay", "乌拉圭"),
    ("599", "Curacao", "库拉索"),
    ("670", "East Timor", "东帝汶"),
    ("673", "Brunei", "文莱"),
    ("675", "Papua New Guinea", "巴布亚新几内亚"),
    ("676", "Tonga", "汤加"),
    ("677", "Solomon Islands", "所罗门群岛"),
    ("678", "Vanuatu", "瓦努阿图"),
    ("679", "Fiji", "斐济"),
    ("680", "Palau", "帕劳"),
    ("682", "Cook Islands", "库克群岛"),
    ("685", "Samoa", "萨摩亚"),
    ("686", "Kiribati", "基里巴斯"),
    ("687", "New Caledonia", "新喀里多尼亚"),
    ("689", "French Polynesia", "法属波利尼西亚"),
    ("852", "Hong Kong", "中国香港"),
    ("853", "Macao", "中国澳门"),
    ("855", "Cambodia", "柬埔寨"),
    ("856", "Laos", "老挝"),
    ("880", "Bangladesh", "孟加拉国"),
    ("886", "Taiwan", "中国台湾"),
    ("960", "Maldives", "马尔代夫"),
    ("961", "Lebanon", "黎巴嫩"),
    ("962", "Jordan", "约旦"),
    ("963", "Syria", "叙利亚"),
    ("964", "Iraq", "伊拉克"),
    ("965", "Kuwait", "科威特"),
    ("966", "Saudi Arabia", "沙特阿拉伯"),
    ("967", "Yemen", "也门"),
    ("968", "Oman", "阿曼"),
    ("970", "Palestine", "巴勒斯坦"),
    ("971", "United Arab Emirates", "阿拉伯联合酋长国"),
    ("972", "Israel", "以色列"),
    ("973", "Bahrain", "巴林"),
    ("974", "Qatar", "卡塔尔"),
    ("975", "Bhutan", "不丹"),
    ("976", "Mongolia", "蒙古"),
    ("977", "Nepal", "尼泊尔"),
    ("992", "Tajikistan", "塔吉克斯坦"),
    ("993", "Turkmenistan", "土库曼斯坦"),
    ("994", "Azerbaijan", "阿塞拜疆"),
    ("995", "Georgia", "格鲁吉亚"),
    ("996", "Kyrgyzstan", "吉尔吉斯斯坦"),
    ("998", "Uzbekistan", "乌兹别克斯坦"),
    ("1242", "Bahamas", "巴哈马"),
    ("1246", "Barbados", "巴巴多斯"),
    ("1264", "Anguilla", "安圭拉"),
    ("1268", "Antigua and Barbuda", "安提瓜和巴布达"),
    ("1284", "Virgin Islands British", "英属处女群岛"),
    ("1340", "Virgin Islands US", "美属维尔京群岛"),
    ("1345", "Cayman Islands", "开曼群岛"),
    ("1441", "Bermuda", "百慕大"),
    ("1473", "Grenada", "格林纳达"),
    ("1649", "Turks and Caicos Islands", "特克斯和凯科斯群岛"),
    ("1664", "Montserrat", "蒙特塞拉特"),
    ("1671", "Guam", "关岛"),
    ("1684", "American Samoa", "美属萨摩亚"),
    ("1721", "Sint Maarten (Dutch Part)", "圣马丁岛（荷兰部分）"),
    ("1758", "Saint Lucia", "圣露西亚"),
    ("1767", "Dominica", "多米尼克"),
    ("1784", "Saint Vincent and The Grenadines", "圣文森特和格林纳丁斯"),
    ("1787", "Puerto Rico", "波多黎各"),
    ("1868", "Trinidad and Tobago", "特立尼达和多巴哥"),
    ("1869", "Saint Kitts and Nevis", "圣基茨和尼维斯"),
    ("1876", "Jamaica", "牙买加"),
]

# QLocale::Country enumerator name -> calling code.
TERRITORIES = """
Afghanistan 93; AlandIslands 358; Albania 355; Algeria 213; AmericanSamoa 1684; Andorra 376;
Angola 244; Anguilla 1264; AntiguaAndBarbuda 1268; AnyTerritory 0; Argentina 54; Armenia 374;
Aruba 297; Australia 61; Austria 43; Azerbaijan 994; Bahamas 1242; Bahrain 973; Bangladesh 880;
Barbados 1246; Belarus 375; Belgium 32; Belize 501; Benin 229; Bermuda 1441; Bhutan 975;
Bolivia 591; BosniaAndHerzegovina 387; Botswana 267; Brazil 55; Brunei 673; Bulgaria 359;
BurkinaFaso 226; Burundi 257; Cambodia 855; Cameroon 237; Canada 1; CanaryIslands 34;
CapeVerde 238; CaribbeanNetherlands 599; CaymanIslands 1345; CentralAfricanRepublic 236;
CeutaAndMelilla 34; Chad 235; Chile 56; China 86; ChristmasIsland 61; CocosIslands 61;
Colombia 57; Comoros 269; CookIslands 682; CostaRica 506; Croatia 385; Cuba 53; Curacao 599;
Cyprus 357; Czechia 420; Denmark 45; Djibouti 253; Dominica 1767; DominicanRepublic 1809;
Ecuador 593; Egypt 20; ElSalvador 503; EquatorialGuinea 240; Estonia 372; Eswatini 268;
Ethiopia 251; FaroeIslands 298; Fiji 679; Finland 358; France 33; FrenchGuiana 594;
FrenchPolynesia 689; Gabon 241; Gambia 220; Georgia 995; Germany 49; Ghana 233; Gibraltar 350;
Greece 30; Greenland 299; Grenada 1473; Guadeloupe 590; Guam 1671; Guatemala 502; Guernsey 44;
Guinea 224; GuineaBissau 245; Guyana 592; Haiti 509; Honduras 504; HongKong 852; Hungary 36;
Iceland 354; India 91; Indonesia 62; Iran 98; Iraq 964; Ireland 353; Israel 972; Italy 39;
IvoryCoast 225; Jamaica 1876; Japan 81; Jordan 962; Kazakhstan 7; Kenya 254; Kiribati 686;
Kuwait 965; Kyrgyzstan 996; Laos 856; Latvia 371; Lebanon 961; Lesotho 266; Liberia 231;
Libya 218; Liechtenstein 423; Lithuania 370; Luxembourg 352; Macao 853; Macedonia 389;
Madagascar 261; Malawi 265; Malaysia 60; Maldives 960; Mali 223; Malta 356; Martinique 596;
Mauritania 222; Mauritius 230; Mayotte 269; Mexico 52; Moldova 373; Monaco 377; Mongolia 976;
Montenegro 382; Montserrat 1664; Morocco 212; Mozambique 258; Myanmar 95; Namibia 264;
Nepal 977; Netherlands 31; NewCaledonia 687; NewZealand 64; Nicaragua 505; Niger 227;
Nigeria 234; Norway 47; Oman 968; Pakistan 92; Palau 680; Panama 507; PapuaNewGuinea 675;
Paraguay 595; Peru 51; Philippines 63; Poland 48; Portugal 351; PuertoRico 1787; Qatar 974;
Reunion 262; Romania 40; Russia 7; Rwanda 250; SaintKittsAndNevis 1869; SaintLucia 1758;
SaintPierreAndMiquelon 508; SaintVincentAndGrenadines 1784; Samoa 685; SanMarino 378;
SaoTomeAndPrincipe 239; SaudiArabia 966; Senegal 221; Serbia 381; Seychelles 248;
SierraLeone 232; Singapore 65; SintMaarten 1721; Slovakia 421; Slovenia 386;
SolomonIslands 677; Somalia 252; SouthAfrica 27; SouthKorea 82; SouthSudan 211; Spain 34;
SriLanka 94; Sudan 249; Suriname 597; Sweden 46; Switzerland 41; Syria 963; Taiwan 886;
Tajikistan 992; Tanzania 255; Thailand 66; Togo 228; Tonga 676; TrinidadAndTobago 1868;
Tunisia 216; Turkey 90; Turkmenistan 993; TurksAndCaicosIslands 1649; Uganda 256;
Ukraine 380; UnitedArabEmirates 971; UnitedKingdom 44; UnitedStates 1;
UnitedStatesOutlyingIslands 1; UnitedStatesVirginIslands 1340; Uruguay 598; Uzbekistan 998;
Vanuatu 678; VaticanCity 39; Venezuela 58; Vietnam 84; Yemen 967; Zambia 260; Zimbabwe 263
"""

MENU_ROWS = 214
TERRITORY_ROWS = 221


def territories():
    pairs = []
    for item in TERRITORIES.replace("\n", " ").split(";"):
        name, code = item.split()
        pairs.append((name, code))
    return pairs


def check():
    assert len(ROWS) == MENU_ROWS, len(ROWS)
    codes = [int(code) for code, _, _ in ROWS]
    assert codes == sorted(codes), "menu rows out of numeric order"
    assert all(code.isdigit() for code, _, _ in ROWS)
    pairs = territories()
    assert len(pairs) == TERRITORY_ROWS, len(pairs)
    names = [name for name, _ in pairs]
    assert len(set(names)) == len(names), "a territory twice"
    assert all(code.isdigit() for _, code in pairs)


def write(path, value):
    text = json.dumps(value, ensure_ascii=False, indent=2) + "\n"
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
    folder = os.path.join(root, "Feature", "Login")
    os.makedirs(folder, exist_ok=True)
    check()
    write(os.path.join(folder, "mobile_area_code.json"),
          [{"cn": cn, "code": code, "en": en} for code, en, cn in ROWS])
    write(os.path.join(folder, "system_locale_area_code.json"), dict(territories()))


if __name__ == "__main__":
    main()
