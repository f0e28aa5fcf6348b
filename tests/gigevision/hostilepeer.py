#!/usr/bin/python3
"""A GigE Vision device on 127.0.0.1 that answers badly on purpose, one scenario at a time.

It speaks enough GVCP to be found and connected (DISCOVERY, READREG, WRITEREG, READMEM,
WRITEMEM, PENDING_ACK) and serves the tests' GenICam description from its memory, changed or
replaced as the scenario says. Prints "ready" once it listens.

Usage: hostilepeer.py SCENARIO SERIAL USER_NAME DESCRIPTION_FILE
"""
import io
import socket
import struct
import sys
import zipfile

GVCP_PORT = 3956
DESCRIPTION_ADDRESS = 0x100000
URL_REGISTER = 0x0200
PENDING_ACK = 0x0089


def text_field(text, size):
    data = text.encode()[:size]
    return data + bytes(size - len(data))


def bootstrap(serial, user_name, claimed_ip):
    """The bootstrap registers 0x0000 to 0x00F7, which a discovery answer carries too."""
    memory = bytearray(0xF8)
    struct.pack_into(">HH", memory, 0x00, 1, 2)            # version 1.2
    struct.pack_into(">I", memory, 0x04, 0x80000001)       # big-endian device, class
    memory[0x0A:0x10] = bytes([0x02, 0x00, 0x00, 0x00, 0x66, 0x01])
    memory[0x24:0x28] = socket.inet_aton(claimed_ip)
    memory[0x34:0x38] = socket.inet_aton("255.0.0.0")
    memory[0x48:0x68] = text_field("Hostile Devices", 32)
    memory[0x68:0x88] = text_field("Hostile", 32)
    memory[0x88:0xA8] = text_field("1.0", 32)
    memory[0xD8:0xE8] = text_field(serial, 16)
    memory[0xE8:0xF8] = text_field(user_name, 16)
    return memory


def stored_zip_claiming(size):
    """A zip archive of one stored entry whose sizes claim `size` bytes; 16 are there."""
    name = b"hostile.xml"
    data = b"<RegisterDescr>\n"
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0, 0, size, size, len(name), 0) + name + data
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, 0, size, size, len(name),
                          0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local), 0)
    return local + central + end


def zipped(xml, damage_crc=False):
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as output:
        output.writestr("hostile.xml", xml)
    data = bytearray(archive.getvalue())
    if damage_crc:
        central = data.rfind(b"PK\x01\x02")
        data[central + 16] ^= 0xFF
        data[14] ^= 0xFF  # the local header's copy
    return bytes(data)


def self_reference(xml):
    return xml.replace(b'<pVariable Name="WIDTH">Width</pVariable>', b'<pVariable Name="WIDTH">PayloadSize</pVariable>')


def loop(xml):
    xml = xml.replace(b"<pValue>WidthRegister</pValue>", b"<pValue>WidthLoop</pValue>", 1)
    knife = (b'<IntSwissKnife Name="WidthLoop"><pVariable Name="W">Width</pVariable>'
             b"<Formula>W</Formula></IntSwissKnife>\n</RegisterDescription>")
    return xml.replace(b"</RegisterDescription>", knife)


def local_url(name, data, size=None):
    return "Local:%s;%X;%s" % (name, DESCRIPTION_ADDRESS, size if size is not None else "%X" % len(data))


def description_for(scenario, xml):
    """(URL, the bytes at the description's address) of a scenario."""
    if scenario == "zip-huge-entry":
        data = stored_zip_claiming(0xFFFFFFF0)
        return local_url("hostile.zip", data), data
    if scenario == "zip-bad-crc":
        data = zipped(xml, damage_crc=True)
        return local_url("hostile.zip", data), data
    if scenario == "zipped":
        data = zipped(xml)
        return local_url("hostile.zip", data), data
    if scenario == "url-absurd-size":
        return "Local:hostile.xml;100000;FFFFFFFFFFFFFFFF", xml
    if scenario.startswith("file-url:"):
        return "File://" + scenario[len("file-url:"):], xml
    if scenario == "cycle-self":
        data = self_reference(xml)
        return local_url("hostile.xml", data), data
    if scenario == "cycle-loop":
        data = loop(xml)
        return local_url("hostile.xml", data), data
    return local_url("hostile.xml", xml), xml


def changing(xml):
    """(URL, first answer, later answers): the description turns cyclic after the first read;
    both are padded to one size, so that the URL fits either."""
    later = self_reference(xml)
    size = max(len(xml), len(later))
    first, later = xml + b" " * (size - len(xml)), later + b" " * (size - len(later))
    return local_url("hostile.xml", first), first, later


CLAIMED_IP = {"claims-other-address": "10.66.0.1", "claims-unspecified": "0.0.0.0",
              "claims-broadcast": "255.255.255.255"}


class Device:
    def __init__(self, scenario, serial, user_name, xml):
        self.scenario = scenario
        self.memory = {}
        self.later = None  # the description served from the second read of the URL on
        self.url_reads = 0
        self.discoveries = 0
        if scenario == "changes-between-reads":
            url, data, self.later = changing(xml)
        else:
            url, data = description_for(scenario, xml)
        self.put(0, bootstrap(serial, user_name, CLAIMED_IP.get(scenario, "127.0.0.1")))
        self.put(URL_REGISTER, text_field(url, 512))
        self.put(DESCRIPTION_ADDRESS, data)
        self.discovery = bootstrap(serial, user_name, CLAIMED_IP.get(scenario, "127.0.0.1"))
        self.impostor = bootstrap("IMPOSTOR", user_name, "127.0.0.1")

    def put(self, address, data):
        for offset, byte in enumerate(data):
            self.memory[address + offset] = byte

    def get(self, address, size):
        return bytes(self.memory.get(address + offset, 0) for offset in range(size))

    def answers(self, command, request_id, data):
        """The datagrams that answer one command, in order."""
        def ack(code, payload, answer_id=request_id, status=0):
            return struct.pack(">HHHH", status, code, len(payload), answer_id) + payload

        wrong_id = (request_id % 0xFFFF) + 1
        if command == 0x0002:
            self.discoveries += 1
            if self.scenario == "loses-first-discovery" and self.discoveries == 1:
                return []
            answers = [ack(0x0003, bytes(self.discovery))]
            if self.scenario == "wrong-ids":
                answers.insert(0, ack(0x0003, bytes(self.impostor), wrong_id))
            return answers
        if self.scenario == "pending-forever":
            return [ack(PENDING_ACK, struct.pack(">HH", 0, 1000))]
        if command == 0x0080:
            values = b"".join(self.get(address, 4) for (address,) in struct.iter_unpack(">I", data[:len(data) // 4 * 4]))
            return [ack(0x0081, values)]
        if command == 0x0082:
            for address, value in struct.iter_unpack(">II", data[:len(data) // 8 * 8]):
                self.put(address, struct.pack(">I", value))
            return [ack(0x0083, struct.pack(">I", len(data) // 8))]
        if command == 0x0084:
            address, count = struct.unpack(">II", data[:8])
            if address == URL_REGISTER:
                self.url_reads += 1
                if self.url_reads == 2 and self.later:
                    self.put(DESCRIPTION_ADDRESS, self.later)
            answers = [ack(0x0085, struct.pack(">I", address) + self.get(address, count & 0xFFFF))]
            if self.scenario == "wrong-ids" and address == URL_REGISTER:
                hostile = text_field("File:///etc/passwd", count & 0xFFFF)
                answers.insert(0, ack(0x0085, struct.pack(">I", address) + hostile, wrong_id))
            return answers
        if command == 0x0086:
            (address,) = struct.unpack(">I", data[:4])
            self.put(address, data[4:])
            return [ack(0x0087, struct.pack(">I", address))]
        return [ack(command + 1, b"", status=0x8001)]


def main():
    scenario, serial, user_name, description_file = sys.argv[1:5]
    with open(description_file, "rb") as description:
        device = Device(scenario, serial, user_name, description.read())
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(("127.0.0.1", GVCP_PORT))
    peer.settimeout(0.2)
    print("ready", flush=True)
    pending = None  # (who, datagram) a pending-forever device keeps sending
    while True:
        try:
            packet, who = peer.recvfrom(2048)
        except socket.timeout:
            if pending:
                peer.sendto(pending[1], pending[0])
            continue
        if len(packet) < 8 or packet[0] != 0x42:
            continue
        _, _, command, length, request_id = struct.unpack(">BBHHH", packet[:8])
        for answer in device.answers(command, request_id, packet[8:8 + length]):
            peer.sendto(answer, who)
            if struct.unpack(">H", answer[2:4])[0] == PENDING_ACK:
                pending = (who, answer)


if __name__ == "__main__":
    main()
