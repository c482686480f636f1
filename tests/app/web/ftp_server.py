# A small FTP server for the log-upload tests: one session at a time on
# 127.0.0.1, passive transfers only. Uploads land in <folder>/uploaded/<folder path>/<name>.
# With "refuse" as the mode every upload is answered 550; with "elsewhere" the passive
# replies name an address that is not the server's (as behind a router), with the right port.
# An upload into a folder under site/html/ending/ ends as that folder's name says: "250" and
# "226-" (a reply of several lines) take the file; "451" (a local error after the data),
# "426" (the data connection closed at once), "drop" (the control connection closed after the
# data) and "silent-drop" (closed right after 150) do not, and keep nothing.
import os
import socket
import sys

folder, mode = sys.argv[1], sys.argv[2]
USER, PASSWORD = "tester", "SecretPass"
ENDINGS = ("250", "226-", "451", "426", "drop", "silent-drop")
FOLDERS = {"", "site", "site/html", "site/html/CadenziaLogs", "site/html/ending"} | {
    "site/html/ending/" + ending for ending in ENDINGS}

listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
with open(os.path.join(folder, "ftp.port.tmp"), "w") as out:
    out.write(str(listener.getsockname()[1]))
os.rename(os.path.join(folder, "ftp.port.tmp"), os.path.join(folder, "ftp.port"))


def session(conn):
    reader = conn.makefile("rb")

    def reply(text):
        conn.sendall((text + "\r\n").encode())

    # A greeting of several lines, as many servers send.
    reply("220-test server\r\n220 ready")
    cwd, user, logged_in, data = "", None, False, None
    for raw in reader:
        line = raw.decode(errors="replace").strip()
        command, _, argument = line.partition(" ")
        command = command.upper()
        with open(os.path.join(folder, "ftp.log"), "a") as log:
            log.write(line + "\n")
        if command == "USER":
            user = argument
            reply("331 password please")
        elif command == "PASS":
            logged_in = user == USER and argument == PASSWORD
            reply("230 welcome" if logged_in else "530 not logged in")
        elif not logged_in:
            reply("530 not logged in")
        elif command in ("TYPE", "MODE", "STRU"):
            reply("200 ok")
        elif command == "SYST":
            reply("215 UNIX Type: L8")
        elif command == "PWD":
            reply('257 "/%s"' % cwd)
        elif command == "CWD":
            target = argument.strip("/") if argument.startswith("/") else "/".join(p for p in (cwd, argument) if p)
            if target in FOLDERS:
                cwd = target
                reply("250 ok")
            else:
                reply("550 no such folder")
        elif command == "PASV":
            data = socket.socket()
            data.bind(("127.0.0.1", 0))
            data.listen(1)
            port = data.getsockname()[1]
            named = "192,0,2,1" if mode == "elsewhere" else "127,0,0,1"
            reply("227 Entering Passive Mode (%s,%d,%d)" % (named, port // 256, port % 256))
        elif command == "STOR":
            if mode == "refuse" or data is None:
                reply("550 not allowed")
                continue
            ending = cwd[len("site/html/ending/"):] if cwd.startswith("site/html/ending/") else "226"
            reply("150 go ahead")
            client, _ = data.accept()
            if ending == "silent-drop":
                break
            received = b""
            while ending != "426":
                chunk = client.recv(65536)
                if not chunk:
                    break
                received += chunk
            client.close()
            data.close()
            data = None
            if ending == "drop":
                break
            if ending in ("451", "426"):
                reply(ending + " transfer aborted")
                continue
            target = os.path.join(folder, "uploaded", cwd)
            os.makedirs(target, exist_ok=True)
            with open(os.path.join(target, os.path.basename(argument)), "wb") as out:
                out.write(received)
            reply("226-stored\r\n226 done" if ending == "226-" else ending + " done")
        elif command == "QUIT":
            reply("221 bye")
            break
        else:
            reply("502 not here")
    conn.close()


while True:
    connection, _ = listener.accept()
    try:
        session(connection)
    except OSError:
        pass
