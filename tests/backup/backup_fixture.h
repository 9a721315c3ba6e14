/*
 * Holds two fixtures shared by the backup and comparison tests: the nineteen replies a scripted
 * device gives, in query order, and the exact file text the backup must write from them.
 * kRichReplies feeds BackupTest::Script one reply per query, and kRichFile is what the written
 * file must equal; the comparison tests also parse it as the device's side. The two must change
 * together, since editing one reply without its section breaks the round-trip test.
 */
#pragma once
// A richly configured device as the backup sees it: the reply to each of the 19 queries,
// and the configuration file those replies make.

#include <array>
#include <string>

namespace quarn::testing {

// Entry i answers query i. The list replies, BIND at 4, SERV at 5 and ROUTE at 18, hold several
// lines and end with a +OK line; SERV's +OK line also carries the client host.
inline const std::array<std::string, 19> kRichReplies = {
    "+OK Client Mode\r\n",
    "+OK PORT 1001\r\n",
    "+OK PRSV on\r\n",
    "+OK KATO 300 10 3\r\n",
    "0||00:11:22:33:44:55|1000\r\n1|printer||2000\r\n+OK\r\n",
    "3||00:0B:24:12:34:56|192.168.0.2:4001\r\n5|Phone||192.168.0.3:4002\r\n+OK 10.0.0.5:4001\r\n",
    "+OK REPEAT every 3000 ms\r\n",
    "+OK PERSIST off\r\n",
    "+OK PORT 4100 MAX 5\r\n",
    "+OK 00:0B:24:AA:BB:CC\r\n",
    "+OK RS232 9600 7E2 xonoff\r\n",
    "+OK Quarn-Lab\r\n",
    "+OK Max 7\r\n",
    "+OK Link timeout 20 sec\r\n",
    "+OK inquiry page\r\n",
    "+OK high\r\n",
    "+OK on\r\n",
    "+OK On 10 5 0x9E8B33\r\n",
    "00:11:22:33:44:55 > 66:77:88:99:AA:BB\r\n00:11:22:33:44:55 > 00:0B:24:12:34:56\r\n"
    "66:77:88:99:AA:BB > 00:11:22:33:44:55\r\n+OK\r\n",
};

// Sections follow query order, and each list section ends with SUM equal to its entry count, so
// two BIND lines give SUM=2. VertexPort keeps the blank before MAX and Timeout keeps the blank
// before 20, as the cuts leave them. ROUTE comes last and has no blank line after it.
inline const std::string kRichFile =
    "[MODE]\r\nMode=Client Mode\r\n\r\n"
    "[PORT]\r\nPort=1001\r\n\r\n"
    "[PRSV]\r\nPrsv=on\r\n\r\n"
    "[KATO]\r\nKato=300 10 3\r\n\r\n"
    "[BIND]\r\n0Name=00:11:22:33:44:55\r\n0Port=1000\r\n1Name=printer\r\n1Port=2000\r\nSUM=2\r\n\r\n"
    "[SERV]\r\n3Name=00:0B:24:12:34:56\r\n3Server=192.168.0.2:4001\r\n5Name=Phone\r\n5Server=192.168.0.3:4002\r\n"
    "Client Server=10.0.0.5:4001\r\n\r\nSUM=2\r\n\r\n"
    "[REPT]\r\nRept=3000 ms\r\n\r\n"
    "[PSIST]\r\nPsist=off\r\n\r\n"
    "[VERTEX]\r\nVertexPort=4100 \r\nVertexMax=5\r\n\r\n"
    "[STATION]\r\nStation=00:0B:24:AA:BB:CC\r\n\r\n"
    "[RS232]\r\nBaudRate=9600\r\nData=7E2\r\nFlow=xonoff\r\n\r\n"
    "[BTNAME]\r\nBtname=Quarn-Lab\r\n\r\n"
    "[MAXDT]\r\nMaxdt=7\r\n\r\n"
    "[LINKTO]\r\nTimeout= 20 sec\r\n\r\n"
    "[SCAN]\r\nScan=inquiry page\r\n\r\n"
    "[SECU]\r\nLevel=high\r\n\r\n"
    "[PAIR]\r\nPair=on\r\n\r\n"
    "[PINQ]\r\nPinq=On\r\nInterval=10\r\nLength=5\r\nIAC=0x9E8B33\r\n\r\n"
    "[ROUTE]\r\n0From=00:11:22:33:44:55\r\n0To=66:77:88:99:AA:BB\r\n"
    "1From=00:11:22:33:44:55\r\n1To=00:0B:24:12:34:56\r\n"
    "2From=66:77:88:99:AA:BB\r\n2To=00:11:22:33:44:55\r\nSUM=3\r\n";

}  // namespace quarn::testing
